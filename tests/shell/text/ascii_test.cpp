// The ASCII case helper changes "A" to "Z" and nothing else, whatever the
// process locale says.
#include "shell/text/ascii.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>

#include "shell/text/url.hpp"

namespace {

using trellis::ascii_iequals;
using trellis::ascii_lower;
using trellis::ascii_lowered;

TEST(Ascii, LowersOnlyTheTwentySixCapitals) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const char expected = b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : c;
    EXPECT_EQ(ascii_lower(c), expected) << "byte " << b;
  }
  EXPECT_EQ(ascii_lowered("HTTPS://App.Quorvane.IO"), "https://app.quorvane.io");
  // Bytes of other scripts pass through: "Ä" in UTF-8 and in Latin-1.
  EXPECT_EQ(ascii_lowered("\xC3\x84-\xC4-@[`{"), "\xC3\x84-\xC4-@[`{");
}

TEST(Ascii, ComparesWithoutCaseByteForByte) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  constexpr Case kCases[] = {
      {"X-Quorvane-Key", "x-quorvane-key", true},
      {"", "", true},
      {"html", "HTML", true},
      {"html", "htm", false},
      {"htm", "html", false},
      {"a", "b", false},
      // "@" and "`" sit one below "A" and "a"; "[" and "{" one above "Z" and "z".
      {"@", "`", false},
      {"[", "{", false},
      {"\xC3\x84", "\xC3\xA4", false},
      {"\xC4", "\xE4", false},
  };
  for (const Case& c : kCases) EXPECT_EQ(ascii_iequals(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// GTK sets the process locale from the environment. Under a Turkish one,
// the C library's tolower turns "I" into a dotless i, so "FILE" would not be
// "file". CTest builds such a locale in the folder it names in LOCPATH.
TEST(Ascii, TheProcessLocaleTakesNoPart) {
  if (std::getenv("LOCPATH") == nullptr) GTEST_SKIP() << "no LOCPATH with the Turkish locale (CTest sets it)";
  constexpr const char* kTurkish = "tr_TR.ISO-8859-9";
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, kTurkish), nullptr) << kTurkish << " under " << std::getenv("LOCPATH");
  // The locale really is one whose case differs from ASCII's.
  EXPECT_NE(std::tolower('I'), 'i');

  EXPECT_EQ(ascii_lowered("FILE"), "file");
  EXPECT_TRUE(ascii_iequals("FILE", "file"));
  auto url = trellis::Url::parse("HTTP://FILE.IO/INDEX");
  auto origin = trellis::Url::parse_origin("HTTPS://LOCALHOST.IO");
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_TRUE(url);
  EXPECT_EQ(url.value().href(), "http://file.io/INDEX");
  ASSERT_TRUE(origin);
  EXPECT_EQ(origin.value().host, "localhost.io");
}

}  // namespace
