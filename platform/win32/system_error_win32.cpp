/*
 * Turns Win32 error codes into text for SystemError: message() asks FormatMessageW for the
 * system's wording in a fixed stack buffer, and system_message_text trims trailing blanks and line
 * ends and converts the rest to UTF-8. display() and debug() both build on message(); debug() adds
 * a coarse kind name taken from a fixed table of codes. When formatting or conversion fails, the
 * text falls back to one that carries the code.
 */
#include <windows.h>

#include <string>

#include "platform/system_error.hpp"
#include "platform/win32/system_message.hpp"
#include "platform/win32/wide_text.hpp"

namespace quorvane::platform {
namespace {

// Size, in UTF-16 units, of the stack buffer that message() hands to FormatMessageW.
constexpr DWORD kMessageUnits = 2048;

const char* kind_of(int code) noexcept {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "NotFound";
    case ERROR_ACCESS_DENIED: return "PermissionDenied";
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return "AlreadyExists";
    case ERROR_INVALID_PARAMETER: return "InvalidInput";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "OutOfMemory";
    case ERROR_DIRECTORY: return "NotADirectory";
    case ERROR_DIR_NOT_EMPTY: return "DirectoryNotEmpty";
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY: return "ResourceBusy";
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE: return "InvalidFilename";
    case ERROR_DISK_FULL: return "StorageFull";
    default: return "Uncategorized";
  }
}

}  // namespace

namespace win32 {
std::string system_message_text(int code, std::wstring_view units) {
  // Only the end is trimmed; leading blanks stay.
  while (!units.empty() &&
         (units.back() == L' ' || units.back() == L'\t' || units.back() == L'\r' || units.back() == L'\n')) {
    units.remove_suffix(1);
  }
  if (auto utf8 = narrow(units)) return std::move(*utf8);
  return "OS Error " + std::to_string(code) + " (FormatMessageW() returned invalid UTF-16)";
}
}  // namespace win32

std::string SystemError::message() const {
  wchar_t buffer[kMessageUnits];
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                 static_cast<DWORD>(code), 0, buffer, kMessageUnits, nullptr);
  if (n == 0) {
    // This is read at once, so the text reports why formatting failed next to the code it was
    // formatting.
    const DWORD failure = GetLastError();
    return "OS Error " + std::to_string(code) + " (FormatMessageW() returned error " + std::to_string(failure) + ")";
  }
  return win32::system_message_text(code, std::wstring_view(buffer, n));
}

std::string SystemError::display() const { return message() + " (os error " + std::to_string(code) + ")"; }

std::string SystemError::debug() const {
  return "Os { code: " + std::to_string(code) + ", kind: " + kind_of(code) + ", message: \"" + message() + "\" }";
}

SystemError last_system_error() noexcept { return SystemError{static_cast<int>(GetLastError())}; }

}  // namespace quorvane::platform
