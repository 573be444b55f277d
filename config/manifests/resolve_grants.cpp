/*
 * Walks the "core" default group down to commands. Each member reference is split at its last
 * colon into a manifest key and a group name. The group is looked up in that manifest, and each
 * member of the group names an entry whose allowed commands become access keys. References, groups
 * or entries that are not found are skipped.
 */
#include "config/manifests/resolve_grants.hpp"

#include <string_view>

#include "shell/module_command.hpp"

namespace quorvane {
namespace {

// A group reference "<manifest key>:<group identifier>".
const trellis::PermissionGroup* referenced_group(const trellis::ManifestMap& manifests, std::string_view reference,
                                                 std::string_view& manifest_key) {
  // Splits at the last colon: "core:app:default" gives the manifest "core:app" and the group
  // "default".
  const auto colon = reference.rfind(':');
  if (colon == std::string_view::npos) return nullptr;
  // The out-parameter views the caller's reference string and is read only when a group is
  // returned.
  manifest_key = reference.substr(0, colon);
  const std::string_view group = reference.substr(colon + 1);
  const trellis::PermissionManifest* manifest = manifests.find(manifest_key);
  if (manifest == nullptr) return nullptr;
  // The default group is checked first, then the other groups by name.
  if (manifest->default_group && manifest->default_group->identifier == group) return &*manifest->default_group;
  return manifest->other_groups.find(group);
}

}  // namespace

std::vector<std::string> resolve_default_grants(const trellis::ManifestMap& manifests) {
  std::vector<std::string> keys;
  const trellis::PermissionManifest* core = manifests.find(std::string_view("core"));
  // A map without "core", or whose "core" has no default group, yields no keys.
  if (core == nullptr || !core->default_group) return keys;

  constexpr std::string_view kCorePrefix = "core:";
  for (const std::string& reference : core->default_group->members) {
    std::string_view manifest_key;
    const trellis::PermissionGroup* group = referenced_group(manifests, reference, manifest_key);
    if (group == nullptr) continue;
    // Cannot be null, since referenced_group has just found this manifest.
    const trellis::PermissionManifest& manifest = *manifests.find(manifest_key);
    std::string_view module = manifest_key;
    // "core:app" becomes "app"; a key without the prefix, such as "log", stays as it is.
    if (module.starts_with(kCorePrefix)) module.remove_prefix(kCorePrefix.size());
    for (const std::string& member : group->members) {
      const trellis::PermissionEntry* entry = manifest.permissions.find(member);
      if (entry == nullptr) continue;
      for (const std::string& command : entry->allow_commands) {
        // Duplicates are kept here; build_access_table collapses them into one key.
        keys.push_back(trellis::module_command_name(module, command));
      }
    }
  }
  return keys;
}

}  // namespace quorvane
