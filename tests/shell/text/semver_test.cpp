/*
 * Checks parse_version on semantic version text: three numeric parts, then optional pre-release
 * and build identifiers. Accepted text gives a Version holding the pre-release and build text
 * whole; refused text gives a VersionError with a kind and the byte offset where parsing stopped,
 * and debug prints both.
 */
#include "shell/text/semver.hpp"

#include <gtest/gtest.h>

#include <string>

namespace trellis {

// Readable failures instead of raw bytes.
void PrintTo(const VersionError& e, std::ostream* os) { *os << e.debug(); }

namespace {

TEST(ParseVersion, PlainVersionHasEmptyParts) {
  auto v = parse_version("1.0.0");
  ASSERT_TRUE(v) << v.error().debug();
  EXPECT_EQ(v.value(), (Version{1, 0, 0, "", ""}));
}

struct Accepted {
  std::string_view text;
  Version expected;
};

TEST(ParseVersion, AcceptsEveryFormOfTheGrammar) {
  // The third case's major part is the largest value accepted; the refused list shows one more
  // overflows. Numeric pre-release identifiers may not start with 0, but mixed ones such as 0a,
  // and build identifiers, may.
  const Accepted cases[] = {
      {"0.0.0", {0, 0, 0, "", ""}},
      {"10.20.30", {10, 20, 30, "", ""}},
      {"18446744073709551615.0.1", {18446744073709551615ULL, 0, 1, "", ""}},
      {"1.2.3-alpha", {1, 2, 3, "alpha", ""}},
      {"1.2.3-alpha.1", {1, 2, 3, "alpha.1", ""}},
      {"1.2.3-0.3.7", {1, 2, 3, "0.3.7", ""}},
      {"1.2.3-x-y-z.--", {1, 2, 3, "x-y-z.--", ""}},
      {"1.2.3-0a", {1, 2, 3, "0a", ""}},                // not numeric, so a leading 0 is allowed
      {"1.2.3+build.001", {1, 2, 3, "", "build.001"}},  // build parts may have leading zeros
      {"1.2.3-rc.1+exp.sha.5114f85", {1, 2, 3, "rc.1", "exp.sha.5114f85"}},
      {"1.2.3+-", {1, 2, 3, "", "-"}},
  };
  for (const auto& c : cases) {
    auto v = parse_version(c.text);
    ASSERT_TRUE(v) << c.text << ": " << v.error().debug();
    EXPECT_EQ(v.value(), c.expected) << c.text;
  }
}

struct Refused {
  std::string_view text;
  VersionErrorKind kind;
  std::size_t at;
};

TEST(ParseVersion, RefusesWhatTheGrammarDoesNotAllow) {
  using K = VersionErrorKind;
  // Offsets point where the fault begins: the start of the number for a leading zero or overflow,
  // the end of the text for a missing part, and the spot an empty identifier would start, so
  // 1.0.0-a..b gives 8. A non-ASCII byte after the hyphen counts as an empty identifier at 6, and
  // a trailing null byte is an unexpected character.
  const Refused cases[] = {
      {"", K::Empty, 0},
      {"1", K::UnexpectedEnd, 1},
      {"1.0", K::UnexpectedEnd, 3},
      {"1.0.", K::UnexpectedEnd, 4},
      {"1..0", K::UnexpectedCharacter, 2},
      {"1.0.0.0", K::UnexpectedCharacter, 5},
      {"01.0.0", K::LeadingZero, 0},
      {"1.00.0", K::LeadingZero, 2},
      {"1.0.00", K::LeadingZero, 4},
      {"1.0.0-", K::EmptyIdentifier, 6},
      {"1.0.0+", K::EmptyIdentifier, 6},
      {"1.0.0-a..b", K::EmptyIdentifier, 8},
      {"1.0.0-a.", K::EmptyIdentifier, 8},
      {"1.0.0+a..b", K::EmptyIdentifier, 8},
      {"1.0.0-01", K::LeadingZero, 6},
      {"1.0.0-a.00", K::LeadingZero, 8},
      {"1.0.0-a_b", K::UnexpectedCharacter, 7},
      {"1.0.0+a+b", K::UnexpectedCharacter, 7},
      {" 1.0.0", K::UnexpectedCharacter, 0},
      {"1.0.0 ", K::UnexpectedCharacter, 5},
      {"1.0.0\n", K::UnexpectedCharacter, 5},
      {"v1.0.0", K::UnexpectedCharacter, 0},
      {"-1.0.0", K::UnexpectedCharacter, 0},
      {"+1.0.0", K::UnexpectedCharacter, 0},
      {"1.0.0-é", K::EmptyIdentifier, 6},
      {"18446744073709551616.0.0", K::Overflow, 0},
      {"1.99999999999999999999.0", K::Overflow, 2},
      {std::string_view("1.0.0\0", 6), K::UnexpectedCharacter, 5},
  };
  for (const auto& c : cases) {
    auto v = parse_version(c.text);
    ASSERT_FALSE(v) << "accepted: " << c.text;
    EXPECT_EQ(v.error(), (VersionError{c.kind, c.at})) << c.text << " gave " << v.error().debug();
  }
}

TEST(ParseVersion, DebugFormNamesKindAndPlace) {
  auto v = parse_version("01.0.0");
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().debug(), "VersionError { kind: LeadingZero, at: 0 }");
}

}  // namespace
}  // namespace trellis
