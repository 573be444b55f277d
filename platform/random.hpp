#pragma once
// Bytes from the operating system's random source.
#include <cstdint>
#include <span>

#include "platform/result.hpp"
#include "platform/system_error.hpp"

namespace quorvane::platform {

// Fills `out` whole from the system's cryptographic random source, or fails
// with the system's error; never a weaker fallback.
Status<SystemError> fill_random(std::span<std::uint8_t> out) noexcept;

}  // namespace quorvane::platform
