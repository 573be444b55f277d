#include <windows.h>
#include <bcrypt.h>
#include <winternl.h>

#include "platform/random.hpp"

namespace platform {

Status<SystemError> fill_random(std::span<std::uint8_t> out) noexcept {
  // BCryptGenRandom takes a ULONG count: fill in pieces that fit.
  std::size_t done = 0;
  while (done < out.size()) {
    std::size_t piece = out.size() - done;
    if (piece > 0x40000000u) piece = 0x40000000u;
    NTSTATUS status = BCryptGenRandom(nullptr, out.data() + done, static_cast<ULONG>(piece), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status < 0) return Err{SystemError{static_cast<int>(RtlNtStatusToDosError(status))}};
    done += piece;
  }
  return Unit{};
}

}  // namespace platform
