#include "config/manifests/module_table.hpp"

namespace quorvane::manifests {
namespace {

// The default groups of the nine core modules, in the order they are granted.
constexpr std::string_view kCoreMembers[] = {
    "core:path:default",  "core:event:default",     "core:window:default", "core:webview:default", "core:app:default",
    "core:image:default", "core:resources:default", "core:menu:default",   "core:tray:default",
};

}  // namespace

trellis::PermissionManifest build_core_manifest() {
  trellis::PermissionGroup group;
  group.identifier = "default";
  group.members.reserve(std::size(kCoreMembers));
  for (std::string_view member : kCoreMembers) group.members.emplace_back(member);

  trellis::PermissionManifest manifest;
  manifest.default_group = std::move(group);
  return manifest;
}

}  // namespace quorvane::manifests
