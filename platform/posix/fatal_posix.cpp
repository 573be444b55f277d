/*
 * Writes to standard error and ends the process at once, for last-moment reports that must not
 * throw.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/fatal.hpp"

namespace quorvane::platform {

void write_stderr(std::string_view text) noexcept {
  while (!text.empty()) {
    ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // no standard error: treated as written
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// _Exit skips atexit handlers and static destructors.
void exit_now(int status) noexcept { std::_Exit(status); }

}  // namespace quorvane::platform
