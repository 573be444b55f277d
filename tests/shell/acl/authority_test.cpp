/*
 * Builds a CommandAccessTable, moves it into a CommandAuthority and checks which AccessEntry lists
 * resolve_access returns for a command key, window label, webview label and call origin. The table
 * holds allowed and denied entries per key, plus two scope records. A parameterised table of cases
 * covers window globs, webview patterns, remote URL patterns and denials. Each case is compared by
 * the first window pattern of every entry kept, in order. Further tests check that results are
 * copies and that a default authority answers nothing.
 */
#include "shell/acl/authority.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/panic.hpp"
#include "tests/support/access_entries.hpp"

namespace {

using namespace trellis;

using trellis::testing::entry_for;

// entry_for supplies the window and webview patterns. The origin is then replaced by a remote one
// that holds the pattern's source text beside its compiled form.
AccessEntry remote_entry(std::string_view url_pattern, const std::vector<const char*>& windows) {
  AccessEntry entry = entry_for(windows);
  entry.origin =
      RemoteOrigin{std::string(url_pattern),
                   std::make_shared<const UrlPattern>(quorvane::platform::unwrap(UrlPattern::compile(url_pattern)))};
  return entry;
}

// A remote caller at `url`; local calls use CallOrigin::local() instead.
CallOrigin remote(std::string_view url) { return CallOrigin{quorvane::platform::unwrap(Url::parse(url))}; }

// A table that uses what the built-in data leaves unused: several entries per
// key, webview patterns, remote grants and denials.
class AuthorityTest : public ::testing::Test {
 protected:
  AuthorityTest() : authority_(ManifestMap{}, make_table()) {}

  // "mixed" holds four entries in this order: the glob tool-*, a remote entry for main, a local
  // entry for main and aux, and an entry with no window pattern but the webview pattern panel.
  // "guarded" pairs a grant for every window with a denial for secret-*.
  static CommandAccessTable make_table() {
    CommandAccessTable table;
    table.allowed.insert("plugin:m|main_only", {entry_for({"main"})});
    table.allowed.insert("plugin:m|mixed", {entry_for({"tool-*"}), remote_entry("https://*.example.test/*", {"main"}),
                                            entry_for({"main", "aux"}), entry_for({}, {"panel"})});
    table.allowed.insert("plugin:m|guarded", {entry_for({"*"})});
    table.denied.insert("plugin:m|guarded", {entry_for({"secret-*"})});
    table.denied.insert("plugin:m|denied_only", {entry_for({"*"})});
    // Scope ids are inserted as 7 then 3; the constructor test expects iteration to begin at 3.
    table.command_scopes.emplace(7, ScopeRecord{});
    table.command_scopes.emplace(3, ScopeRecord{});
    table.own_manifest_flag = true;
    return table;
  }

  // The default webview "wv" fits no webview pattern in the table, and the default origin is
  // local.
  std::optional<std::vector<AccessEntry>> resolve(std::string_view key, std::string_view window,
                                                  std::string_view webview = "wv",
                                                  const CallOrigin& origin = CallOrigin::local()) const {
    return authority_.resolve_access(key, window, webview, origin);
  }

  CommandAuthority authority_;
};

// The table has 3 allowed keys and 2 denied keys. Each scope id gets its own non-null cache with
// no values computed yet, and the global cache starts empty too.
TEST_F(AuthorityTest, ConstructorMovesTablesInAndMakesOneCachePerScope) {
  EXPECT_EQ(authority_.allowed().size(), 3U);
  EXPECT_EQ(authority_.denied().size(), 2U);
  EXPECT_TRUE(authority_.own_manifest_flag());
  ASSERT_EQ(authority_.scope_caches().size(), 2U);
  EXPECT_EQ(authority_.scope_caches().begin()->first, 3U);
  for (const auto& [id, cache] : authority_.scope_caches()) {
    ASSERT_NE(cache, nullptr);
    EXPECT_FALSE(cache->values.has_value());
  }
  EXPECT_FALSE(authority_.global_scope_cache().values.has_value());
}

struct LookupCase {
  const char* name;
  std::string_view key;
  std::string_view window;
  std::string_view webview;
  bool remote;
  std::string_view url;
  std::vector<std::string_view> first_window_patterns;  // of each entry kept, in order; empty: nothing
};

// Makes gtest name a failing parameter by its case name alone.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class AuthorityLookup : public AuthorityTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(AuthorityLookup, KeepsServingEntriesInStoredOrder) {
  const LookupCase& c = GetParam();
  const CallOrigin origin = c.remote ? remote(c.url) : CallOrigin::local();
  const auto result = resolve(c.key, c.window, c.webview, origin);
  if (c.first_window_patterns.empty()) {
    EXPECT_FALSE(result.has_value());
    return;
  }
  ASSERT_TRUE(result.has_value());
  std::vector<std::string_view> got;
  for (const AccessEntry& e : *result)
    got.push_back(e.window_patterns.empty() ? std::string_view("-") : std::string_view(e.window_patterns[0].source()));
  EXPECT_EQ(got, c.first_window_patterns);
}

// LocalKeepsLocalOnly keeps only the local "main" entry, though the remote entry names main too.
// SeveralKeptInOrder keeps tool-* and then "-". Remote calls keep the remote entry only when the
// URL's host fits *.example.test, not when that name sits in a path, in user info or before
// another suffix. A denial that fits the window empties the result.
INSTANTIATE_TEST_SUITE_P(
    Table, AuthorityLookup,
    ::testing::Values(
        LookupCase{"LocalMain", "plugin:m|main_only", "main", "wv", false, "", {"main"}},
        LookupCase{"OtherWindow", "plugin:m|main_only", "aux", "wv", false, "", {}},
        LookupCase{"WebviewLabelIsNotWindow", "plugin:m|main_only", "x", "main", false, "", {}},
        LookupCase{"LocalEntryRefusesRemote", "plugin:m|main_only", "main", "wv", true, "https://a.example.test/", {}},
        LookupCase{"MissingKey", "plugin:m|absent", "main", "wv", false, "", {}},
        LookupCase{"KeyIsExact", "plugin:m|Main_only", "main", "wv", false, "", {}},
        LookupCase{"LocalKeepsLocalOnly", "plugin:m|mixed", "main", "wv", false, "", {"main"}},
        LookupCase{"WindowGlob", "plugin:m|mixed", "tool-1", "wv", false, "", {"tool-*"}},
        LookupCase{"WebviewPattern", "plugin:m|mixed", "nobody", "panel", false, "", {"-"}},
        LookupCase{"SeveralKeptInOrder", "plugin:m|mixed", "tool-2", "panel", false, "", {"tool-*", "-"}},
        LookupCase{
            "RemoteMatchingUrl", "plugin:m|mixed", "main", "wv", true, "https://app.example.test/page", {"main"}},
        LookupCase{"RemoteOtherHost", "plugin:m|mixed", "main", "wv", true, "https://example.test.evil/x", {}},
        LookupCase{"RemoteHostWildcardStaysInHost",
                   "plugin:m|mixed",
                   "main",
                   "wv",
                   true,
                   "https://evil.test/x.example.test/",
                   {}},
        LookupCase{
            "RemoteUserInfoIsNoHost", "plugin:m|mixed", "main", "wv", true, "https://a.example.test@evil.test/", {}},
        LookupCase{"RemoteRightUrlWrongWindow", "plugin:m|mixed", "aux", "wv", true, "https://app.example.test/", {}},
        LookupCase{"DenialOfOtherWindowLeavesGrant", "plugin:m|guarded", "main", "wv", false, "", {"*"}},
        LookupCase{"FittingDenialRefuses", "plugin:m|guarded", "secret-1", "wv", false, "", {}},
        LookupCase{"DenialWithoutGrant", "plugin:m|denied_only", "main", "wv", false, "", {}}),
    [](const ::testing::TestParamInfo<LookupCase>& p) { return std::string(p.param.name); });

// The result holds copies: equal to the stored entry, but at another address.
TEST_F(AuthorityTest, ResultIsCopiesEqualToStoredEntries) {
  const auto result = resolve("plugin:m|main_only", "main");
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->size(), 1U);
  const auto& stored = authority_.allowed().find(std::string_view("plugin:m|main_only"))->front();
  EXPECT_EQ(result->front(), stored);
  EXPECT_NE(&result->front(), &stored);
}

// With no table given, resolve_access returns no value, here for a plugin:window key from main.
TEST(CommandAuthorityTest, DefaultAuthorityAnswersNothing) {
  const CommandAuthority authority;
  EXPECT_FALSE(authority.resolve_access("plugin:window|title", "main", "main", CallOrigin::local()).has_value());
}

}  // namespace
