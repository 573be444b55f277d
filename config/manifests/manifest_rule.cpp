/*
 * Expands a ModuleTable into a permission manifest by a fixed rule. Each command gets an allow
 * entry and a deny entry, keyed by the identifier built from its prefix. The default group names
 * the allow identifiers of the granted commands, in the table's granted order.
 */
#include "config/manifests/module_table.hpp"

#include <algorithm>

namespace quorvane::manifests {
namespace {

using trellis::PermissionEntry;

PermissionEntry entry_for(std::string_view prefix, std::string_view command, bool allows) {
  PermissionEntry entry;
  entry.identifier = permission_identifier(prefix, command);
  (allows ? entry.allow_commands : entry.deny_commands).emplace_back(command);
  return entry;
}

trellis::PermissionGroup default_group() {
  trellis::PermissionGroup group;
  group.identifier = "default";
  return group;
}

}  // namespace

std::string permission_identifier(std::string_view prefix, std::string_view command) {
  // Sized up front, then filled in two steps: for example "allow-" (6) plus "remove_at" (9) gives
  // 15 characters, "allow-remove-at".
  std::string identifier(prefix.size() + command.size(), '\0');
  const auto name = std::copy(prefix.begin(), prefix.end(), identifier.begin());
  std::replace_copy(command.begin(), command.end(), name, '_', '-');
  return identifier;
}

trellis::PermissionManifest build_module_manifest(const ModuleTable& table) {
  trellis::PermissionManifest manifest;

  trellis::PermissionGroup group = default_group();
  group.members.reserve(table.granted.size());
  for (std::string_view command : table.granted) group.members.push_back(permission_identifier("allow-", command));
  manifest.default_group = std::move(group);

  // All allow entries, then all deny entries, each in stored order.
  for (bool allows : {true, false}) {
    const std::string_view prefix = allows ? "allow-" : "deny-";
    for (std::string_view command : table.commands) {
      PermissionEntry entry = entry_for(prefix, command, allows);
      // The key is copied before the entry is moved into the same call; reading entry.identifier
      // in that call instead would depend on argument evaluation order.
      std::string key = entry.identifier;
      manifest.permissions.insert(std::move(key), std::move(entry));
    }
  }
  return manifest;
}

}  // namespace quorvane::manifests
