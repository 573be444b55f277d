#pragma once
// Reading one character of a UTF-8 text.
#include <cstddef>
#include <string_view>

namespace trellis {

// One character read from a UTF-8 text: its code point and its byte length,
// or, where the bytes begin no well-formed sequence, `valid` false and a
// length of 1 (the first byte alone).
struct Utf8Char {
  char32_t point = 0;
  std::size_t length = 1;
  bool valid = false;
};

// The character that begins at byte `at` of `text` (`at` < `text.size()`).
// Well-formed means the shortest form of a code point up to U+10FFFF that is
// not a surrogate; anything else reads as one invalid byte.
constexpr Utf8Char decode_utf8(std::string_view text, std::size_t at) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t point = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, point = lead & 0x1FU, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, point = lead & 0x0FU, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, point = lead & 0x07U, smallest = 0x10000;
  } else {
    return {};
  }
  if (text.size() - at < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0U) != 0x80U) return {};
    point = (point << 6) | (next & 0x3FU);
  }
  if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {};
  return {point, length, true};
}

}  // namespace trellis
