/*
 * Turns an errno value into text: the system's message, a display form, and a debug form that also
 * names a coarse kind.
 */
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/system_error.hpp"

namespace quorvane::platform {
namespace {

const char* kind_of(int code) noexcept {
  // Unlisted codes, 0 among them, fall to "Uncategorized"; EACCES and EPERM share one kind.
  switch (code) {
    case ENOENT: return "NotFound";
    case EACCES:
    case EPERM: return "PermissionDenied";
    case EEXIST: return "AlreadyExists";
    case EAGAIN: return "WouldBlock";
    case EINVAL: return "InvalidInput";
    case ENOMEM: return "OutOfMemory";
    case ENOTDIR: return "NotADirectory";
    case EISDIR: return "IsADirectory";
    case ENOTEMPTY: return "DirectoryNotEmpty";
    case EBUSY: return "ResourceBusy";
    case EINTR: return "Interrupted";
    default: return "Uncategorized";
  }
}

}  // namespace

std::string SystemError::message() const {
  char buffer[256] = {};
  // GNU strerror_r returns the text, which may or may not be `buffer`.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  return text != nullptr ? std::string(text) : std::string("Unknown error");
}

// For ENOENT (2 on Linux) this yields "No such file or directory (os error 2)".
std::string SystemError::display() const { return message() + " (os error " + std::to_string(code) + ")"; }

std::string SystemError::debug() const {
  return "Os { code: " + std::to_string(code) + ", kind: " + kind_of(code) + ", message: \"" + message() + "\" }";
}

// Reads errno directly, so it must be called before anything else can overwrite it.
SystemError last_system_error() noexcept { return SystemError{errno}; }

}  // namespace quorvane::platform
