// One character read from UTF-8: the code point and length of a well-formed
// sequence, one invalid byte for anything else, at the edges of each form.
#include "shell/text/utf8_decode.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct Case {
  std::string_view bytes;
  char32_t point;      // when valid
  std::size_t length;  // 1 when invalid
  bool valid;
};

constexpr Case kCases[] = {
    {std::string_view("\0", 1), 0, 1, true},
    {"\x7F", 0x7F, 1, true},
    {"\xC2\x80", 0x80, 2, true},
    {"\xDF\xBF", 0x7FF, 2, true},
    {"\xE0\xA0\x80", 0x800, 3, true},
    {"\xED\x9F\xBF", 0xD7FF, 3, true},
    {"\xEE\x80\x80", 0xE000, 3, true},
    {"\xEF\xBF\xBF", 0xFFFF, 3, true},
    {"\xF0\x90\x80\x80", 0x10000, 4, true},
    {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
    // Only the first character is read.
    {"\xC3\xA9z", 0xE9, 2, true},
    // Continuation bytes and leads that begin nothing.
    {"\x80", 0, 1, false},
    {"\xBF", 0, 1, false},
    {"\xF5\x80\x80\x80", 0, 1, false},
    {"\xFF", 0, 1, false},
    // Overlong forms.
    {"\xC0\x80", 0, 1, false},
    {"\xC1\xBF", 0, 1, false},
    {"\xE0\x9F\xBF", 0, 1, false},
    {"\xF0\x8F\xBF\xBF", 0, 1, false},
    // Surrogates and points past U+10FFFF.
    {"\xED\xA0\x80", 0, 1, false},
    {"\xED\xBF\xBF", 0, 1, false},
    {"\xF4\x90\x80\x80", 0, 1, false},
    // Cut short, or a continuation that is not one.
    {"\xC3", 0, 1, false},
    {"\xE2\x82", 0, 1, false},
    {"\xF0\x9F\x98", 0, 1, false},
    {"\xC3(", 0, 1, false},
    {"\xE2\x28\xA1", 0, 1, false},
    {"\xF0\x9F\x98\xC3", 0, 1, false},
};

TEST(Utf8Decode, ReadsOneCharacterOrOneInvalidByte) {
  for (const Case& c : kCases) {
    const trellis::Utf8Char got = trellis::decode_utf8(c.bytes, 0);
    EXPECT_EQ(got.valid, c.valid) << testing::PrintToString(c.bytes);
    EXPECT_EQ(got.length, c.length) << testing::PrintToString(c.bytes);
    if (c.valid) {
      EXPECT_EQ(static_cast<unsigned>(got.point), static_cast<unsigned>(c.point)) << testing::PrintToString(c.bytes);
    }
  }
}

TEST(Utf8Decode, ReadsFromTheOffsetGivenAndNotPastTheEnd) {
  // The sequence at offset 1 is cut off by the view's end, not by the bytes
  // that lie beyond it in memory.
  constexpr std::string_view whole = "a\xC3\xA9";
  EXPECT_EQ(trellis::decode_utf8(whole, 1).point, U'\u00E9');
  EXPECT_FALSE(trellis::decode_utf8(whole.substr(0, 2), 1).valid);
}

}  // namespace
