/*
 * Walks the text one decoded character at a time and stops at the first malformed sequence.
 */
#include "shell/text/utf8_check.hpp"

#include <cstddef>

#include "shell/text/utf8_decode.hpp"

namespace trellis {

bool valid_utf8(std::string_view text) noexcept {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = decode_utf8(text, i);
    if (!c.valid) return false;
    i += c.length;
  }
  return true;
}

}  // namespace trellis
