/*
 * Checks what build_package_details returns: each field's value, the description's byte layout,
 * which texts point at shared constants and which are copied per call, that the parsed version
 * outlives its source text, and that an unparsable version raises a Panic carrying the parser's
 * error.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/parts.hpp"
#include "platform/panic.hpp"

namespace quorvane {
namespace {

TEST(PackageDetails, HoldTheirValuesInFieldOrder) {
  const trellis::PackageDetails d = build_package_details(std::string(kVersionText));
  EXPECT_EQ(d.name, "Quorvane");
  EXPECT_EQ(d.version, (trellis::Version{1, 0, 0, "", ""}));
  EXPECT_EQ(d.authors, "you");
  EXPECT_EQ(d.package_name, "quorvane");
}

TEST(PackageDetails, DescriptionIsNameDashAndAFrenchTagline) {
  const trellis::PackageDetails d = build_package_details("1.0.0");
  // 49 bytes: 13 for the name and dash, then 36 for the tagline.
  ASSERT_EQ(d.description.size(), 49U);
  // The product name, then " — " with U+2014 encoded as three bytes.
  EXPECT_EQ(d.description.substr(0, 13), "Quorvane \xE2\x80\x94 ");
  const std::string_view tagline = d.description.substr(13);
  EXPECT_EQ(tagline.size(), 36U);
  // 35 characters: exactly one of them takes two bytes, none takes more.
  std::size_t lead_bytes = 0;
  std::size_t two_byte_leads = 0;
  for (char ch : tagline) {
    const auto c = static_cast<unsigned char>(ch);
    // Every byte except a UTF-8 continuation byte (10xxxxxx) starts a character, so this counts
    // characters.
    if ((c & 0xC0) != 0x80) ++lead_bytes;
    // A 110xxxxx lead starts a two-byte character; 36 bytes over 35 characters leaves room for
    // exactly one.
    if ((c & 0xE0) == 0xC0) ++two_byte_leads;
  }
  EXPECT_EQ(lead_bytes, 35U);
  EXPECT_EQ(two_byte_leads, 1U);
}

TEST(PackageDetails, ConstantTextsAreReferredToNotCopied) {
  const trellis::PackageDetails a = build_package_details("1.0.0");
  const trellis::PackageDetails b = build_package_details("1.0.0");
  // Equal data pointers across two calls mean these fields view one stored text instead of holding
  // copies.
  EXPECT_EQ(a.authors.data(), b.authors.data());
  EXPECT_EQ(a.description.data(), b.description.data());
  EXPECT_EQ(a.package_name.data(), b.package_name.data());
  EXPECT_NE(a.name.data(), b.name.data());  // each name is its own copy
}

TEST(PackageDetails, VersionKeepsNothingOfItsText) {
  std::string text = "1.0.0";
  const trellis::PackageDetails d = build_package_details(text);
  // Changing the source after the call shows whether the version still reads from it.
  text.assign("9.9.9");
  EXPECT_EQ(d.version, (trellis::Version{1, 0, 0, "", ""}));
}

TEST(PackageDetails, AVersionThatDoesNotParseRaisesTheParsersError) {
  try {
    (void)build_package_details("1.0");
    FAIL() << "no failure";
  } catch (const quorvane::platform::Panic& p) {
    EXPECT_EQ(p.message(), "called `Result::unwrap()` on an `Err` value: VersionError { kind: UnexpectedEnd, at: 3 }");
  }
}

}  // namespace
}  // namespace quorvane
