/*
 * Windows versions of the executable path and of environment access, using the wide-character API,
 * with names and values converted by widen and narrow.
 */
#include <windows.h>

#include <string>

#include "platform/executable.hpp"
#include "platform/win32/wide_text.hpp"

namespace quorvane::platform {

std::optional<std::filesystem::path> current_executable() {
  // The path may be longer than MAX_PATH: grow until it fits.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), size);
    if (n == 0) return std::nullopt;
    // A result equal to the buffer size means the path was cut off. From 260 the buffer doubles up
    // to 33280 characters, then gives up.
    if (n < size) {
      buffer.resize(n);
      return std::filesystem::path(buffer);
    }
    if (buffer.size() >= 32768) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<std::string> environment_variable(std::string_view name) {
  std::wstring key = win32::widen(name);
  // Read from the process environment itself, not the C run-time's copy.
  DWORD size = GetEnvironmentVariableW(key.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  // The first call reported the length with its terminator; this one returns it without, hence the
  // resize.
  size = GetEnvironmentVariableW(key.c_str(), value.data(), size);
  value.resize(size);
  return win32::narrow(value);
}

Status<SystemError> set_environment_variable(std::string_view name, const std::filesystem::path& value) {
  std::wstring key = win32::widen(name);
  if (!SetEnvironmentVariableW(key.c_str(), value.c_str())) return Err{last_system_error()};
  return Unit{};
}

}  // namespace quorvane::platform
