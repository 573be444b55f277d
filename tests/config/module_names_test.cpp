// The shell finds a module by the name in "plugin:<module>|<command>"; the
// context grants that name through the manifest "core:<module>". Nothing but
// this test makes the two lists agree: a module renamed on one side only
// would be refused every call, or granted calls that reach no module.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "config/parts.hpp"
#include "shell/module_command.hpp"
#include "shell/modules/builtin_modules.hpp"

namespace {

constexpr std::string_view kCorePrefix = "core:";
constexpr std::string_view kDefaultSuffix = ":default";
// The one module with a manifest and grants that the shell does not run: its
// calls are answered "plugin tray not found".
constexpr std::string_view kGrantedButNotRun = "tray";

std::set<std::string> builtin_modules() {
  std::set<std::string> names(std::begin(trellis::kBuiltinModuleNames), std::end(trellis::kBuiltinModuleNames));
  names.emplace(kGrantedButNotRun);
  return names;
}

TEST(ModuleNames, TheShellsModulesAreTheCoreManifests) {
  const trellis::ManifestMap manifests = quorvane::build_manifests();

  std::set<std::string> with_manifest;
  for (const auto& [key, manifest] : manifests) {
    if (key.starts_with(kCorePrefix)) with_manifest.insert(key.substr(kCorePrefix.size()));
  }
  EXPECT_EQ(with_manifest, builtin_modules());

  // The core manifest's default group reaches every module's default group.
  std::set<std::string> in_core_default;
  const trellis::PermissionManifest* core = manifests.find(std::string_view("core"));
  ASSERT_NE(core, nullptr);
  ASSERT_TRUE(core->default_group.has_value());
  for (const std::string& member : core->default_group->members) {
    ASSERT_TRUE(member.starts_with(kCorePrefix) && member.ends_with(kDefaultSuffix)) << member;
    in_core_default.insert(
        member.substr(kCorePrefix.size(), member.size() - kCorePrefix.size() - kDefaultSuffix.size()));
  }
  EXPECT_EQ(in_core_default, builtin_modules());

  // The channel module is the shell's own: no manifest grants its command.
  EXPECT_EQ(manifests.find(std::string(kCorePrefix) + std::string(trellis::kChannelModuleName)), nullptr);
}

TEST(ModuleNames, EveryGrantedModuleCommandNamesABuiltinModule) {
  const trellis::CommandAccessTable table = quorvane::build_access_table(quorvane::build_manifests());
  std::set<std::string> granted;
  for (const auto& [key, entries] : table.allowed) {
    ASSERT_TRUE(key.starts_with(trellis::kPluginPrefix)) << key;
    const std::size_t bar = key.find('|');
    ASSERT_NE(bar, std::string::npos) << key;
    granted.insert(key.substr(trellis::kPluginPrefix.size(), bar - trellis::kPluginPrefix.size()));
  }
  EXPECT_EQ(granted, builtin_modules());
}

}  // namespace
