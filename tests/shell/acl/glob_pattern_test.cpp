/*
 * Table-driven tests of `GlobPattern`. Each `MatchCase` must compile and then match or miss its
 * whole text. Each `ErrorCase` must fail to compile, with the byte position of the fault and a
 * non-empty reason. Further tests check the debug text of an error, equality by source text, and
 * that a copy keeps matching.
 */
#include "shell/acl/glob_pattern.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace {

using trellis::GlobPattern;

struct MatchCase {
  std::string_view pattern;
  std::string_view text;
  bool matches;
};

// Lets gtest name a failing parameter by its pattern and text instead of dumping the struct's
// bytes.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << '"' << c.pattern << "\" on \"" << c.text << '"'; }

class GlobMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(GlobMatch, MatchesWholeText) {
  const MatchCase& c = GetParam();
  // `compile` returns a result value rather than throwing. `error().debug()` is printed only when
  // the assertion fails.
  auto compiled = GlobPattern::compile(c.pattern);
  ASSERT_TRUE(compiled.ok()) << compiled.error().debug();
  EXPECT_EQ(compiled.value().matches(c.text), c.matches)
      << "pattern \"" << c.pattern << "\", text \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, GlobMatch,
    ::testing::Values(
        // Literals: whole text, exact bytes, case-sensitive.
        MatchCase{"main", "main", true}, MatchCase{"main", "MAIN", false}, MatchCase{"main", "Main", false},
        MatchCase{"main", "main2", false}, MatchCase{"main", "xmain", false}, MatchCase{"main", "mai", false},
        MatchCase{"main", "", false}, MatchCase{"main", "main ", false}, MatchCase{"", "", true},
        MatchCase{"", "a", false},
        // "?": exactly one character, a multi-byte one counting once.
        MatchCase{"ma?n", "main", true}, MatchCase{"ma?n", "man", false}, MatchCase{"ma?n", "maiin", false},
        MatchCase{"?", "/", true}, MatchCase{"?", ".", true}, MatchCase{"?", "\xC3\xA9", true},
        MatchCase{"??", "\xC3\xA9", false},
        // A byte that begins no well-formed sequence is one character of its own
        // and equals only itself: not the code point of the same number, not
        // another such byte. Overlong forms, surrogates and points past
        // U+10FFFF are such bytes, one character per byte.
        MatchCase{"?", "\xFF", true}, MatchCase{"\xFF*", "\xFF", true}, MatchCase{"\xFF*", "\xFE", false},
        MatchCase{"[\xFF]", "\xFF", true}, MatchCase{"[\xFF]", "\xC3\xBF", false},
        MatchCase{"[\xC3\x80-\xC3\xBF]", "\xFF", false}, MatchCase{"?", "\xC0\xAF", false},
        MatchCase{"??", "\xC0\xAF", true}, MatchCase{"???", "\xE0\x80\x80", true},
        MatchCase{"???", "\xED\xA0\x80", true}, MatchCase{"?", "\xED\x9F\xBF", true},
        MatchCase{"?", "\xF4\x8F\xBF\xBF", true}, MatchCase{"????", "\xF4\x90\x80\x80", true},
        MatchCase{"??", "\xC3", false}, MatchCase{"?", "\xC3", true},
        MatchCase{"?a",
                  "\xC3"
                  "a",
                  true},
        // "*": any run, empty included, across "/" and over a leading ".".
        MatchCase{"*", "", true}, MatchCase{"*", "anything/at/all", true}, MatchCase{"*", ".hidden", true},
        MatchCase{"main*", "main", true}, MatchCase{"main*", "main-2", true}, MatchCase{"*main", "sub/main", true},
        MatchCase{"m*n", "mn", true}, MatchCase{"m*n", "main", true}, MatchCase{"m*n", "mainx", false},
        MatchCase{"*a*b*c*", "xaxbxcx", true}, MatchCase{"*a*b*c*", "xcxbxax", false},
        MatchCase{"a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        // "**" as a component of its own.
        MatchCase{"**", "", true}, MatchCase{"**", "a/b/.c", true}, MatchCase{"**/x", "x", true},
        MatchCase{"**/x", "a/b/x", true}, MatchCase{"**/x", "ax", false}, MatchCase{"a/**", "a/", true},
        MatchCase{"a/**", "a/b/c", true}, MatchCase{"a/**", "a", false}, MatchCase{"a/**/b", "a/b", true},
        MatchCase{"a/**/b", "a/x/y/b", true}, MatchCase{"a/**/b", "a/xb", false},
        // Sets, ranges and their complements.
        MatchCase{"[abc]", "b", true}, MatchCase{"[abc]", "d", false}, MatchCase{"[abc]", "", false},
        MatchCase{"[abc]", "ab", false}, MatchCase{"win[0-9]", "win7", true}, MatchCase{"win[0-9]", "winx", false},
        MatchCase{"[a-cx-z]", "y", true}, MatchCase{"[a-cx-z]", "m", false}, MatchCase{"[!a-c]", "d", true},
        MatchCase{"[!a-c]", "b", false}, MatchCase{"[!a-c]", "", false}, MatchCase{"[]]", "]", true},
        MatchCase{"[!]]", "]", false}, MatchCase{"[!]]", "a", true}, MatchCase{"[a-]", "-", true},
        MatchCase{"[-a]", "-", true}, MatchCase{"[*?]", "*", true}, MatchCase{"[*?]", "x", false},
        MatchCase{"[/]", "/", true}, MatchCase{"[A-Z]", "a", false}, MatchCase{"[\xC3\xA0-\xC3\xBF]", "\xC3\xA9", true},
        MatchCase{"a]", "a]", true}));

struct ErrorCase {
  std::string_view pattern;
  // The byte offset in the pattern source at which `compile` reports the fault.
  std::size_t position;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << '"' << c.pattern << '"'; }

class GlobError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(GlobError, FailsAsValueWithPosition) {
  auto compiled = GlobPattern::compile(GetParam().pattern);
  ASSERT_FALSE(compiled.ok()) << GetParam().pattern;
  EXPECT_EQ(compiled.error().position, GetParam().position);
  EXPECT_FALSE(compiled.error().reason.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, GlobError,
                         ::testing::Values(ErrorCase{"[", 0}, ErrorCase{"ab[cd", 2}, ErrorCase{"[]", 0},
                                           ErrorCase{"[!]", 0}, ErrorCase{"[!", 0}, ErrorCase{"[z-a]", 1},
                                           ErrorCase{"***", 2}, ErrorCase{"a**", 1}, ErrorCase{"**a", 2},
                                           ErrorCase{"a/**b", 4}));

TEST(GlobPatternTest, DebugFormCarriesPositionAndReason) {
  auto compiled = GlobPattern::compile("ab[cd");
  ASSERT_FALSE(compiled.ok());
  // The debug form is `Pattern { pos: N, msg: "reason" }`, with the reason quoted verbatim.
  EXPECT_EQ(compiled.error().debug(), "Pattern { pos: 2, msg: \"" + compiled.error().reason + "\" }");
}

TEST(GlobPatternTest, KeepsItsSourceAndComparesByIt) {
  auto a = GlobPattern::compile("ma[i]n");
  auto b = GlobPattern::compile("ma[i]n");
  auto c = GlobPattern::compile("main");
  ASSERT_TRUE(a.ok() && b.ok() && c.ok());
  EXPECT_EQ(a.value().source(), "ma[i]n");
  EXPECT_EQ(a.value(), b.value());
  // Equality compares source text, so "ma[i]n" and "main" differ even though both match exactly
  // the same texts.
  EXPECT_NE(a.value(), c.value());
  // A copy matches like its original.
  const GlobPattern copy = a.value();
  EXPECT_TRUE(copy.matches("main"));
  EXPECT_FALSE(copy.matches("maan"));
}

}  // namespace
