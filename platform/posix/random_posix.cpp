/*
 * Fills the buffer from getrandom, looping because one call may return fewer bytes than asked.
 */
#include <sys/random.h>

#include <cerrno>

#include "platform/random.hpp"

namespace quorvane::platform {

Status<SystemError> fill_random(std::span<std::uint8_t> out) noexcept {
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t got = getrandom(out.data() + done, out.size() - done, 0);
    if (got < 0) {
      // A signal arrived before any bytes did: try again.
      if (errno == EINTR) continue;
      return Err{last_system_error()};
    }
    done += static_cast<std::size_t>(got);
  }
  return Unit{};
}

}  // namespace quorvane::platform
