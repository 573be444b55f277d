#include <windows.h>
// RtlGenRandom (advapi32's SystemFunction036): the system's cryptographic
// random source, from a DLL the program links anyway.
#include <ntsecapi.h>

#include "platform/random.hpp"

namespace quorvane::platform {

Status<SystemError> fill_random(std::span<std::uint8_t> out) noexcept {
  // RtlGenRandom takes a ULONG count: fill in pieces that fit.
  std::size_t done = 0;
  while (done < out.size()) {
    std::size_t piece = out.size() - done;
    if (piece > 0x40000000u) piece = 0x40000000u;
    if (!RtlGenRandom(out.data() + done, static_cast<ULONG>(piece))) {
      return Err{SystemError{static_cast<int>(GetLastError())}};
    }
    done += piece;
  }
  return Unit{};
}

}  // namespace quorvane::platform
