#pragma once
// The compact form every module's manifest is built from: its commands in
// stored order and the commands its default group grants, in the group's
// order. The permissions themselves follow from one rule.
#include <span>
#include <string>
#include <string_view>

#include "config/ascending.hpp"
#include "shell/acl/manifest.hpp"

namespace quorvane::manifests {

struct ModuleTable {
  std::string_view key;                        // the manifest key, e.g. "core:window"
  std::span<const std::string_view> commands;  // ascending byte order
  std::span<const std::string_view> granted;   // the default group's commands, in its order
};

// "allow-" or "deny-" followed by the command with hyphens for underscores.
std::string permission_identifier(std::string_view prefix, std::string_view command);

// The manifest of one module: an allow and a deny entry per command, and the
// default group naming the allow entries of `granted`.
trellis::PermissionManifest build_module_manifest(const ModuleTable& table);

// The manifest without commands whose default group gathers the modules'.
trellis::PermissionManifest build_core_manifest();

ModuleTable app_table() noexcept;
ModuleTable event_table() noexcept;
ModuleTable image_table() noexcept;
ModuleTable menu_table() noexcept;
ModuleTable path_table() noexcept;
ModuleTable resources_table() noexcept;
ModuleTable tray_table() noexcept;
ModuleTable webview_table() noexcept;
ModuleTable window_table() noexcept;
ModuleTable log_table() noexcept;

}  // namespace quorvane::manifests
