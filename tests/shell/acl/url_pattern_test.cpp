/*
 * Tests `UrlPattern` against parsed `Url` values. The scheme, host and port part of a pattern must
 * match the URL's origin, and any path part is then matched on its own. Compile failures are
 * values carrying a position. Each case's URL is assumed to parse, and `unwrap` extracts it.
 */
#include "shell/acl/url_pattern.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "platform/panic.hpp"

namespace {

using trellis::UrlPattern;

struct UrlCase {
  std::string_view pattern;
  std::string_view url;
  bool matches;
};

void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.pattern << "\" on \"" << c.url << '"'; }

class UrlPatternMatch : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlPatternMatch, MatchesOriginAndPathApart) {
  const UrlCase& c = GetParam();
  auto pattern = UrlPattern::compile(c.pattern);
  ASSERT_TRUE(pattern.ok()) << pattern.error().debug();
  EXPECT_EQ(pattern.value().matches(quorvane::platform::unwrap(trellis::Url::parse(c.url))), c.matches);
}

// The rows show these rules. Hosts compare without case. An explicit port must match, so a URL on
// 8443 misses a pattern with no port. "*." needs at least one label before the base host and does
// not match the base host itself. Userinfo and look-alike hosts do not fool the host test. A
// pattern with no path accepts any path.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlPatternMatch,
    ::testing::Values(UrlCase{"https://app.example.test/*", "https://app.example.test/", true},
                      UrlCase{"https://app.example.test/*", "https://app.example.test/a/b?q=1#f", true},
                      UrlCase{"https://app.example.test/*", "http://app.example.test/", false},
                      UrlCase{"https://app.example.test/*", "https://app.example.test:8443/", false},
                      UrlCase{"https://app.example.test:8443/*", "https://app.example.test:8443/x", true},
                      UrlCase{"https://app.example.test/*", "https://APP.example.test/", true},
                      UrlCase{"https://*.example.test/*", "https://a.example.test/", true},
                      UrlCase{"https://*.example.test/*", "https://evil.test/x.example.test/", false},
                      UrlCase{"https://*.example.test/*", "https://a.example.test@evil.test/", false},
                      UrlCase{"https://*.example.test/*", "https://example.test/", false},
                      UrlCase{"https://app.example.test/admin/*", "https://app.example.test/admin/x", true},
                      UrlCase{"https://app.example.test/admin/*", "https://app.example.test/public", false},
                      UrlCase{"https://app.example.test", "https://app.example.test/any/path", true},
                      UrlCase{"https://app.example.test", "https://app.example.test.evil/", false}));

TEST(UrlPatternTest, CompileErrorsAreValues) {
  // In order: empty, no scheme, empty scheme, unclosed host bracket, unclosed set in the path.
  for (std::string_view source : {"", "app.example.test/*", "://x/", "https://[/", "https://a.test/[x"}) {
    EXPECT_FALSE(UrlPattern::compile(source).ok()) << source;
  }
  auto bad_path = UrlPattern::compile("https://a.test/[x");
  ASSERT_FALSE(bad_path.ok());
  EXPECT_EQ(bad_path.error().position, 15U);
}

}  // namespace
