#pragma once
// An operating-system error: its code and the system's own words for it.
#include <string>

namespace quorvane::platform {

struct SystemError {
  int code = 0;

  // The system's message for the code, trailing blanks and line ends cut off.
  std::string message() const;
  // "<message> (os error <code>)"
  std::string display() const;
  // "Os { code: <code>, kind: <kind>, message: \"<message>\" }"
  std::string debug() const;

  friend bool operator==(const SystemError&, const SystemError&) = default;
};

// The calling thread's last error (errno, or GetLastError on Windows).
SystemError last_system_error() noexcept;

}  // namespace quorvane::platform
