#pragma once
// Percent-decoding, as URLs and URI paths carry text.
#include <optional>
#include <string>
#include <string_view>

namespace trellis {

// The text percent-decoded once; nothing when an escape is not "%" and two
// hexadecimal digits.
std::optional<std::string> percent_decode(std::string_view text);

}  // namespace trellis
