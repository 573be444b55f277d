// The UTF-8 check against byte sequences whose verdict is known, and against
// the tests' own check (tests/support/utf8_reference.hpp) over every code
// point and every short sequence.
#include "shell/text/utf8_check.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/utf8_reference.hpp"

namespace trellis {
namespace {

using quorvane::testing::encode_utf8;
using quorvane::testing::reference_valid_utf8;

struct Utf8Case {
  const char* what;
  std::string bytes;
  bool valid;
};

std::string hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 0x0F];
  }
  return out;
}

TEST(Utf8Check, Table) {
  using namespace std::string_literals;
  const Utf8Case cases[] = {
      // Well-formed, 1 to 4 bytes, at the ends of each length's range.
      {"empty", "", true},
      {"U+0000", "\x00"s, true},
      {"ASCII", "open_mic_settings", true},
      {"U+007F", "\x7F", true},
      {"U+0080, the first 2-byte form", "\xC2\x80", true},
      {"U+00E9", "\xC3\xA9", true},
      {"U+07FF, the last 2-byte form", "\xDF\xBF", true},
      {"U+0800, the first 3-byte form", "\xE0\xA0\x80", true},
      {"U+D7FF, just below the surrogates", "\xED\x9F\xBF", true},
      {"U+E000, just above the surrogates", "\xEE\x80\x80", true},
      {"U+FFFD", "\xEF\xBF\xBD", true},
      {"U+FFFF, the last 3-byte form", "\xEF\xBF\xBF", true},
      {"U+10000, the first 4-byte form", "\xF0\x90\x80\x80", true},
      {"U+1F600", "\xF0\x9F\x98\x80", true},
      {"U+10FFFF, the last code point", "\xF4\x8F\xBF\xBF", true},
      {"mixed lengths", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", true},
      // Overlong forms.
      {"overlong '/' in 2 bytes", "\xC0\xAF", false},
      {"overlong U+0000 in 2 bytes", "\xC0\x80", false},
      {"overlong U+007F in 2 bytes", "\xC1\xBF", false},
      {"overlong '/' in 3 bytes", "\xE0\x80\xAF", false},
      {"overlong U+07FF in 3 bytes", "\xE0\x9F\xBF", false},
      {"overlong '/' in 4 bytes", "\xF0\x80\x80\xAF", false},
      {"overlong U+FFFF in 4 bytes", "\xF0\x8F\xBF\xBF", false},
      // Surrogates, alone and paired as CESU-8 writes them.
      {"U+D800, the first surrogate", "\xED\xA0\x80", false},
      {"U+DBFF, the last high surrogate", "\xED\xAF\xBF", false},
      {"U+DC00, the first low surrogate", "\xED\xB0\x80", false},
      {"U+DFFF, the last surrogate", "\xED\xBF\xBF", false},
      {"a surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", false},
      {"a surrogate after valid text", "ok\xED\xA0\x80", false},
      // Past U+10FFFF.
      {"U+110000", "\xF4\x90\x80\x80", false},
      {"U+13FFFF", "\xF4\xBF\xBF\xBF", false},
      {"lead byte F5", "\xF5\x80\x80\x80", false},
      {"lead byte F7", "\xF7\xBF\xBF\xBF", false},
      {"5-byte form", "\xF8\x88\x80\x80\x80", false},
      {"6-byte form", "\xFC\x84\x80\x80\x80\x80", false},
      {"FE", "\xFE", false},
      {"FF", "\xFF", false},
      // Cut short, at the end and in the middle.
      {"2-byte form without its last byte", "\xC3", false},
      {"3-byte form with one byte", "\xE2", false},
      {"3-byte form without its last byte", "\xE2\x82", false},
      {"4-byte form with one byte", "\xF0", false},
      {"4-byte form without its last byte", "\xF0\x9F\x98", false},
      {"cut short before ASCII", "\xE2\x82x", false},
      {"cut short before another lead", "\xC3\xC3\xA9", false},
      {"cut short after valid text", "abc\xF0\x9F", false},
      // Continuation bytes where none belongs.
      {"lone continuation byte", "\x80", false},
      {"lone BF", "\xBF", false},
      {"continuation after a complete form", "\xC3\xA9\xA9", false},
      {"continuation after ASCII", "a\x80", false},
  };
  for (const Utf8Case& c : cases) {
    // In a buffer of exactly its length (so the sanitizer sees a read past
    // the end), and as the front of a longer one whose next bytes are
    // continuation bytes, which a check reading past the end would take.
    const std::vector<char> exact(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(valid_utf8(std::string_view(exact.data(), exact.size())), c.valid)
        << c.what << " [" << hex(c.bytes) << "]";
    const std::string followed = c.bytes + "\xBF\xBF\xBF";
    EXPECT_EQ(valid_utf8(std::string_view(followed).substr(0, c.bytes.size())), c.valid)
        << c.what << " [" << hex(c.bytes) << "], continuation bytes after it";
    // The tests' own check agrees, so the table and it can stand for each other.
    EXPECT_EQ(reference_valid_utf8(c.bytes), c.valid) << "reference: " << c.what;
  }
}

// Every value below 2^21 written in its general form: valid exactly when it
// is a scalar value (not a surrogate, not past U+10FFFF), alone and between
// ASCII neighbours.
TEST(Utf8Check, EveryCodePoint) {
  for (std::uint32_t point = 0; point < 0x200000; ++point) {
    const bool scalar = point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF);
    const std::string bytes = encode_utf8(point);
    ASSERT_EQ(valid_utf8(bytes), scalar) << std::hex << "U+" << point << " [" << hex(bytes) << "]";
    ASSERT_EQ(valid_utf8("a" + bytes + "b"), scalar) << std::hex << "U+" << point << " between ASCII";
  }
}

// Every sequence of one and two bytes, and every three bytes that begin with
// a lead byte, as the tests' own check judges them; with each cut one byte
// short as well.
TEST(Utf8Check, EveryShortSequenceAsTheReferenceJudges) {
  std::string bytes;
  for (unsigned a = 0; a < 256; ++a) {
    bytes.assign(1, static_cast<char>(a));
    ASSERT_EQ(valid_utf8(bytes), reference_valid_utf8(bytes)) << hex(bytes);
    for (unsigned b = 0; b < 256; ++b) {
      bytes.assign({static_cast<char>(a), static_cast<char>(b)});
      ASSERT_EQ(valid_utf8(bytes), reference_valid_utf8(bytes)) << hex(bytes);
      if (a < 0xC0) continue;
      for (unsigned c = 0; c < 256; ++c) {
        bytes.assign({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
        ASSERT_EQ(valid_utf8(bytes), reference_valid_utf8(bytes)) << hex(bytes);
      }
    }
  }
}

}  // namespace
}  // namespace trellis
