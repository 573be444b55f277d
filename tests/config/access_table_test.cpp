#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/app_context.hpp"
#include "config/manifests/resolve_grants.hpp"
#include "config/parts.hpp"
#include "platform/panic.hpp"

namespace {

using namespace trellis;

std::vector<std::string> keys_of(const AccessMap& map) {
  std::vector<std::string> keys;
  for (const auto& [key, entries] : map) keys.push_back(key);
  return keys;
}

TEST(AccessTableTest, HoldsTheNinetyTwoKeysInByteOrder) {
  const CommandAccessTable table = quorvane::build_access_table();
  const std::vector<std::string> keys = keys_of(table.allowed);
  ASSERT_EQ(keys.size(), 92U);
  EXPECT_EQ(keys.front(), "plugin:app|bundle_type");
  EXPECT_EQ(keys.back(), "plugin:window|title");
  const auto position = [&](std::string_view key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
  EXPECT_LT(position("plugin:menu|remove"), position("plugin:menu|remove_at"));
  EXPECT_LT(position("plugin:tray|set_icon"), position("plugin:tray|set_icon_as_template"));
  EXPECT_NE(table.allowed.find(std::string_view("plugin:app|trellis_version")), nullptr);

  EXPECT_TRUE(table.denied.empty());
  EXPECT_TRUE(table.command_scopes.empty());
  EXPECT_TRUE(table.global_scopes.empty());
  EXPECT_FALSE(table.own_manifest_flag);
}

TEST(AccessTableTest, KeysAreWhatTheManifestsResolveTo) {
  std::vector<std::string> resolved = quorvane::resolve_default_grants(quorvane::build_manifests());
  std::sort(resolved.begin(), resolved.end());
  EXPECT_EQ(keys_of(quorvane::build_access_table().allowed), resolved);
}

TEST(AccessTableTest, EveryKeyHasOneLocalGrantToMainWithItsOwnPattern) {
  const CommandAccessTable table = quorvane::build_access_table();
  AccessEntry expected;
  expected.window_patterns.push_back(platform::unwrap(GlobPattern::compile("main")));

  std::set<const GlobPattern*> patterns;
  for (const auto& [key, entries] : table.allowed) {
    ASSERT_EQ(entries.size(), 1U) << key;
    const AccessEntry& entry = entries.front();
    EXPECT_EQ(entry, expected) << key;
    EXPECT_FALSE(entry.scope_id.has_value());
    EXPECT_TRUE(entry.webview_patterns.empty());
    EXPECT_TRUE(std::holds_alternative<LocalOrigin>(entry.origin));
    ASSERT_EQ(entry.window_patterns.size(), 1U);
    EXPECT_EQ(entry.window_patterns.front().source(), "main");
    patterns.insert(&entry.window_patterns.front());
  }
  EXPECT_EQ(patterns.size(), 92U);
}

// Lookups against the authority built from the real manifests and table.
struct LookupCase {
  const char* name;
  std::string_view key;
  std::string_view window;
  std::string_view webview;
  bool local;
  bool granted;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class BuiltInAccess : public ::testing::TestWithParam<LookupCase> {
 protected:
  static const CommandAuthority& authority() {
    static const CommandAuthority built(quorvane::build_manifests(), quorvane::build_access_table());
    return built;
  }
};

TEST_P(BuiltInAccess, ResolvesOnlyGrantedKeysForMainAndLocalPages) {
  const LookupCase& c = GetParam();
  const CallOrigin origin =
      c.local ? CallOrigin::local() : CallOrigin{platform::unwrap(Url::parse("https://app.quorvane.io/"))};
  const auto result = authority().resolve_access(c.key, c.window, c.webview, origin);
  ASSERT_EQ(result.has_value(), c.granted);
  if (result) {
    ASSERT_EQ(result->size(), 1U);
    const auto* stored = authority().allowed().find(c.key);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(result->front(), stored->front());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuiltInAccess,
    ::testing::Values(LookupCase{"InnerSizeFromMain", "plugin:window|inner_size", "main", "main", true, true},
                      LookupCase{"FirstKey", "plugin:app|bundle_type", "main", "main", true, true},
                      LookupCase{"ShellVersion", "plugin:app|trellis_version", "main", "main", true, true},
                      LookupCase{"TrayIsGrantedAllTheSame", "plugin:tray|new", "main", "main", true, true},
                      LookupCase{"WebviewLabelIsNotEnough", "plugin:window|title", "other", "main", true, false},
                      LookupCase{"CapitalKey", "plugin:window|Title", "main", "main", true, false},
                      LookupCase{"TrailingBlank", "plugin:window|title ", "main", "main", true, false},
                      LookupCase{"CapitalWindow", "plugin:window|title", "MAIN", "MAIN", true, false},
                      LookupCase{"LongerWindow", "plugin:window|title", "main2", "main2", true, false},
                      LookupCase{"EmptyWindow", "plugin:window|title", "", "", true, false},
                      LookupCase{"UngrantedClose", "plugin:window|close", "main", "main", true, false},
                      LookupCase{"UngrantedAppHide", "plugin:app|app_hide", "main", "main", true, false},
                      LookupCase{"LogModule", "plugin:log|log", "main", "main", true, false},
                      LookupCase{"OwnCommandHasNoKey", "open_mic_settings", "main", "main", true, false},
                      LookupCase{"RemotePage", "plugin:window|title", "main", "main", false, false},
                      LookupCase{"RemotePageInnerSize", "plugin:window|inner_size", "main", "main", false, false}),
    [](const ::testing::TestParamInfo<LookupCase>& p) { return std::string(p.param.name); });

TEST(BuiltContextTest, AuthorityHoldsManifestsAndTable) {
  const AppContext context = quorvane::build_app_context(quorvane::assemble_asset_table());
  const CommandAuthority& authority = context.authority;
  EXPECT_EQ(authority.manifests().size(), 11U);
  EXPECT_EQ(authority.allowed().size(), 92U);
  EXPECT_TRUE(authority.denied().empty());
  EXPECT_TRUE(authority.command_scopes().empty());
  EXPECT_TRUE(authority.global_scopes().empty());
  EXPECT_TRUE(authority.scope_caches().empty());
  EXPECT_FALSE(authority.global_scope_cache().values.has_value());
  EXPECT_FALSE(authority.own_manifest_flag());
}

}  // namespace
