#pragma once
// Whether a text is well-formed UTF-8.
#include <string_view>

namespace trellis {

// True when `text` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing past U+10FFFF.
bool valid_utf8(std::string_view text) noexcept;

}  // namespace trellis
