#pragma once
// UTF-8 <-> UTF-16 for the Win32 calls; the platform layer's own helper.
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::platform::win32 {

// UTF-8 to UTF-16; invalid UTF-8 becomes U+FFFD.
std::wstring widen(std::string_view text);

// UTF-8 to UTF-16; nothing when the text is not valid UTF-8.
std::optional<std::wstring> widen_exact(std::string_view text);

// UTF-16 to UTF-8; nothing when the text is not valid UTF-16.
std::optional<std::string> narrow(std::wstring_view text);

}  // namespace quorvane::platform::win32
