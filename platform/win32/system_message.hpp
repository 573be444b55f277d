#pragma once
// The text of a system message as FormatMessageW gave it: trailing blanks,
// tabs and line ends cut, converted to UTF-8.
#include <string>
#include <string_view>

namespace quorvane::platform::win32 {
// `units` is FormatMessageW's output for `code`; text that is not valid
// UTF-16 gives "OS Error <code> (FormatMessageW() returned invalid UTF-16)".
std::string system_message_text(int code, std::wstring_view units);
}  // namespace quorvane::platform::win32
