/*
 * Holds each command module's permission data as plain value types. A manifest maps text keys to
 * permission entries and groups and may carry a default group and a scope schema. ManifestMap maps
 * text keys to manifests, and every type compares member by member.
 */
#pragma once
// The permission model of the shell's command modules.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/text/ordered_map.hpp"

namespace trellis {

struct PermissionEntry {
  std::string identifier;
  std::optional<std::uint64_t> version;
  std::optional<std::string> description;
  std::vector<std::string> allow_commands;
  std::vector<std::string> deny_commands;
  // An absent list and an empty list differ, and the defaulted equality tells them apart.
  std::optional<std::vector<nlohmann::json>> allow_scope;
  std::optional<std::vector<nlohmann::json>> deny_scope;
  std::optional<std::vector<std::uint8_t>> platforms;
  friend bool operator==(const PermissionEntry&, const PermissionEntry&) = default;
};

struct PermissionGroup {
  std::string identifier;
  std::string description;
  std::vector<std::string> members;  // in the order given, never sorted
  friend bool operator==(const PermissionGroup&, const PermissionGroup&) = default;
};

struct PermissionManifest {
  std::optional<PermissionGroup> default_group;
  OrderedTextMap<PermissionEntry> permissions;
  OrderedTextMap<PermissionGroup> other_groups;
  std::optional<nlohmann::json> scope_schema;
  friend bool operator==(const PermissionManifest&, const PermissionManifest&) = default;
};

using ManifestMap = OrderedTextMap<PermissionManifest>;

}  // namespace trellis
