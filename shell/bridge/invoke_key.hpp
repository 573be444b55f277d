#pragma once
// The per-process invoke key: 128 bits from the system's random source,
// written into the page API's transport. A request without it never becomes
// a call.
#include <array>
#include <string_view>

#include "platform/result.hpp"
#include "platform/system_error.hpp"

namespace trellis {

class InvokeKey {
 public:
  static quorvane::platform::Result<InvokeKey, quorvane::platform::SystemError> generate();
  // Fixed text, for tests.
  static InvokeKey from_text(std::string_view hex32) noexcept;

  // 32 lower-case hex digits.
  std::string_view text() const noexcept { return {text_.data(), text_.size()}; }
  // Compares in time independent of where the texts differ.
  bool matches(std::string_view candidate) const noexcept;

 private:
  std::array<char, 32> text_{};
};

}  // namespace trellis
