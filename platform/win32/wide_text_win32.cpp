/*
 * Converts between UTF-8 and UTF-16 with MultiByteToWideChar and WideCharToMultiByte: a sizing
 * call comes first, then a filling call into a buffer of exactly that size. widen and widen_exact
 * share one helper that differs only in whether invalid input fails, while narrow always refuses
 * invalid UTF-16.
 */
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <climits>

namespace quorvane::platform::win32 {

namespace {

// UTF-8 to UTF-16 with MultiByteToWideChar's `flags`; nothing when it fails.
std::optional<std::wstring> widen_with(std::string_view text, DWORD flags) {
  // Empty input is answered here because the conversion calls treat a zero length as failure.
  if (text.empty()) return std::wstring();
  // The calls take int lengths, so longer text is refused rather than cut short.
  if (text.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_UTF8, flags, text.data(), size, nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, flags, text.data(), size, wide.data(), n);
  return wide;
}

}  // namespace

std::wstring widen(std::string_view text) { return widen_with(text, 0).value_or(std::wstring()); }

std::optional<std::wstring> widen_exact(std::string_view text) { return widen_with(text, MB_ERR_INVALID_CHARS); }

std::optional<std::string> narrow(std::wstring_view text) {
  if (text.empty()) return std::string();
  if (text.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace quorvane::platform::win32
