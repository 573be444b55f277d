/*
 * Checks the command access table built from the compiled-in permission manifests, and the
 * authority built on top of it. The table tests walk the allowed map's keys through keys_of,
 * compare them with a hand-written list of granted commands, and inspect the single entry under
 * each key. A parameterised suite then sends lookups through resolve_access on one shared
 * authority, varying the key, window label, webview label and origin. A last test builds the whole
 * app context and checks the counts its authority reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/app_context.hpp"
#include "config/parts.hpp"
#include "platform/panic.hpp"

namespace {

using namespace trellis;

// Collects keys in the map's own iteration order, so the tests below can check ordering as well as
// membership.
std::vector<std::string> keys_of(const AccessMap& map) {
  std::vector<std::string> keys;
  for (const auto& [key, entries] : map) keys.push_back(key);
  return keys;
}

// Each call builds manifests and table afresh, so no test sees a table another test built.
CommandAccessTable built_table() { return quorvane::build_access_table(quorvane::build_manifests()); }

TEST(AccessTableTest, HoldsTheNinetyTwoKeysInByteOrder) {
  const CommandAccessTable table = built_table();
  const std::vector<std::string> keys = keys_of(table.allowed);
  // 92 is the sum of the per-module grants written out in the next test: 8 + 4 + 5 + 22 + 8 + 1 +
  // 12 + 4 + 28.
  ASSERT_EQ(keys.size(), 92U);
  EXPECT_EQ(keys.front(), "plugin:app|bundle_type");
  EXPECT_EQ(keys.back(), "plugin:window|title");
  // Index of a key in the collected list; a key that is absent gives keys.size().
  const auto position = [&](std::string_view key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
  // A key sorts before any longer key it is a prefix of, as byte order gives: "remove" precedes
  // "remove_at".
  EXPECT_LT(position("plugin:menu|remove"), position("plugin:menu|remove_at"));
  EXPECT_LT(position("plugin:tray|set_icon"), position("plugin:tray|set_icon_as_template"));
  // find takes a string_view and returns a pointer, null when the key is missing.
  EXPECT_NE(table.allowed.find(std::string_view("plugin:app|trellis_version")), nullptr);

  // The table holds grants only: nothing is denied, no scope is attached and the flag stays off.
  EXPECT_TRUE(table.denied.empty());
  EXPECT_TRUE(table.command_scopes.empty());
  EXPECT_TRUE(table.global_scopes.empty());
  EXPECT_FALSE(table.own_manifest_flag);
}

TEST(AccessTableTest, KeysAreExactlyTheGrantedCommands) {
  // The commands the nine core modules' default groups grant, written out by
  // module, each in key order: the table is derived from the manifests, so
  // this list is what holds both to the grants.
  const std::map<std::string_view, std::vector<std::string_view>> granted = {
      {"app",
       {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
        "trellis_version", "version"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append",
        "create_default",
        "get",
        "insert",
        "is_checked",
        "is_enabled",
        "items",
        "new",
        "popup",
        "prepend",
        "remove",
        "remove_at",
        "set_accelerator",
        "set_as_app_menu",
        "set_as_help_menu_for_nsapp",
        "set_as_window_menu",
        "set_as_windows_menu_for_nsapp",
        "set_checked",
        "set_enabled",
        "set_icon",
        "set_text",
        "text"}},
      {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
      {"resources", {"close"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window", {"activity_name",      "available_monitors", "current_monitor", "cursor_position",
                  "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
                  "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
                  "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
                  "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
                  "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
                  "scale_factor",       "scene_identifier",   "theme",           "title"}},
  };
  // Flattens the map into full keys; std::map visits modules in byte order and each list is
  // already in key order, so the result must equal the table's iteration order exactly.
  std::vector<std::string> expected;
  for (const auto& [module, commands] : granted) {
    for (std::string_view command : commands) {
      expected.push_back("plugin:" + std::string(module) + "|" + std::string(command));
    }
  }
  // Guards the hand-written list itself before comparing it with the table.
  ASSERT_EQ(expected.size(), 92U);
  EXPECT_EQ(keys_of(built_table().allowed), expected);
}

TEST(AccessTableTest, EveryKeyHasOneLocalGrantToMainWithItsOwnPattern) {
  const CommandAccessTable table = built_table();
  // The expected entry is a local grant to windows matching the single pattern "main", with no
  // webview pattern and no scope.
  AccessEntry expected;
  expected.window_patterns.push_back(quorvane::platform::unwrap(GlobPattern::compile("main")));

  // Addresses of the stored patterns: 92 distinct addresses show that each key owns its own
  // compiled pattern instead of sharing one.
  std::set<const GlobPattern*> patterns;
  for (const auto& [key, entries] : table.allowed) {
    // The key is streamed into the failure message so that a broken entry names its command.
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
  // Test name, printed by PrintTo and used as the instantiation's suffix.
  const char* name;
  std::string_view key;
  std::string_view window;
  std::string_view webview;
  // true sends the call as if from a local page; false sends it from a remote https address.
  bool local;
  // Whether resolve_access must return a grant.
  bool granted;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class BuiltInAccess : public ::testing::TestWithParam<LookupCase> {
 protected:
  // Built once on first use and shared by every case of the suite; the lookups only read it.
  static const CommandAuthority& authority() {
    static const CommandAuthority built = quorvane::build_authority();
    return built;
  }
};

TEST_P(BuiltInAccess, ResolvesOnlyGrantedKeysForMainAndLocalPages) {
  const LookupCase& c = GetParam();
  // A remote origin is a parsed https URL; unwrap ends the test with a panic if it fails to parse.
  const CallOrigin origin =
      c.local ? CallOrigin::local() : CallOrigin{quorvane::platform::unwrap(Url::parse("https://app.quorvane.io/"))};
  const auto result = authority().resolve_access(c.key, c.window, c.webview, origin);
  // A refused call gives no value; a granted one must hand back the stored entry, so it is
  // compared with the entry the authority holds under the same key.
  ASSERT_EQ(result.has_value(), c.granted);
  if (result) {
    ASSERT_EQ(result->size(), 1U);
    const auto* stored = authority().allowed().find(c.key);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(result->front(), stored->front());
  }
}

// The granted cases cover the first key, the shell version key and a tray key. The refused cases
// show that matching is exact and case-sensitive on both key and window label, that the window
// label decides rather than the webview label, that ungranted commands, unknown modules and own
// commands have no key, and that a remote page is refused even for a granted key.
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
  // The authority comes from the full context construction rather than from build_authority, so
  // this also checks what the context builder passes in.
  const AppContext context = quorvane::build_app_context(quorvane::assemble_asset_table());
  const CommandAuthority& authority = context.authority;
  // Eleven manifests: the nine core modules plus "core" and "log".
  EXPECT_EQ(authority.manifests().size(), 11U);
  EXPECT_EQ(authority.allowed().size(), 92U);
  EXPECT_TRUE(authority.denied().empty());
  EXPECT_TRUE(authority.command_scopes().empty());
  EXPECT_TRUE(authority.global_scopes().empty());
  // No scope has been resolved, so both caches are empty.
  EXPECT_TRUE(authority.scope_caches().empty());
  EXPECT_FALSE(authority.global_scope_cache().values.has_value());
  EXPECT_FALSE(authority.own_manifest_flag());
}

}  // namespace
