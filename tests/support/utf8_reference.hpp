#pragma once
// A UTF-8 check of the tests' own, to hold the product's against. It works
// from the table of well-formed byte sequences (each lead byte with the range
// its second byte may take, every later byte 80..BF) rather than by decoding
// a code point and testing its range, so the two share no method.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::testing {

struct Utf8Form {
  unsigned char lead_low, lead_high;      // the lead bytes of the row
  unsigned char second_low, second_high;  // what the second byte may be
  std::size_t length;
};

// The well-formed sequences, one row per lead-byte range.
inline constexpr Utf8Form kUtf8Forms[] = {
    {0x00, 0x7F, 0x00, 0x00, 1},  //
    {0xC2, 0xDF, 0x80, 0xBF, 2},  //
    {0xE0, 0xE0, 0xA0, 0xBF, 3},  // not overlong
    {0xE1, 0xEC, 0x80, 0xBF, 3},  //
    {0xED, 0xED, 0x80, 0x9F, 3},  // no surrogates
    {0xEE, 0xEF, 0x80, 0xBF, 3},  //
    {0xF0, 0xF0, 0x90, 0xBF, 4},  // not overlong
    {0xF1, 0xF3, 0x80, 0xBF, 4},  //
    {0xF4, 0xF4, 0x80, 0x8F, 4},  // nothing past U+10FFFF
};

inline bool reference_valid_utf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const Utf8Form* form = nullptr;
    for (const Utf8Form& row : kUtf8Forms) {
      if (lead >= row.lead_low && lead <= row.lead_high) form = &row;
    }
    if (form == nullptr || text.size() - at < form->length) return false;
    for (std::size_t k = 1; k < form->length; ++k) {
      const auto next = static_cast<unsigned char>(text[at + k]);
      const unsigned char low = k == 1 ? form->second_low : 0x80;
      const unsigned char high = k == 1 ? form->second_high : 0xBF;
      if (next < low || next > high) return false;
    }
    at += form->length;
  }
  return true;
}

// The bytes of `point` by the general bit layout, for any value below 2^21:
// surrogates and values past U+10FFFF come out in the form a careless
// encoder would write, which a check must refuse.
inline std::string encode_utf8(std::uint32_t point) {
  std::string out;
  auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(static_cast<unsigned char>(byte))); };
  if (point < 0x80) {
    put(point);
  } else if (point < 0x800) {
    put(0xC0 | (point >> 6));
    put(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    put(0xE0 | (point >> 12));
    put(0x80 | ((point >> 6) & 0x3F));
    put(0x80 | (point & 0x3F));
  } else {
    put(0xF0 | (point >> 18));
    put(0x80 | ((point >> 12) & 0x3F));
    put(0x80 | ((point >> 6) & 0x3F));
    put(0x80 | (point & 0x3F));
  }
  return out;
}

}  // namespace quorvane::testing
