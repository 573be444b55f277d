/*
 * Makes, rebuilds and checks the invoke key. generate turns 16 random bytes into 32 hex
 * characters, from_text copies given text, and matches compares a candidate against that text.
 */
#include "shell/bridge/invoke_key.hpp"

#include <cstdint>

#include "platform/random.hpp"

namespace trellis {

quorvane::platform::Result<InvokeKey, quorvane::platform::SystemError> InvokeKey::generate() {
  std::array<std::uint8_t, 16> bits{};
  // A failing random source returns its error, and no key is made.
  if (auto filled = quorvane::platform::fill_random(bits); !filled) return quorvane::platform::Err{filled.error()};
  static constexpr char kHex[] = "0123456789abcdef";
  InvokeKey key;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    // Each byte becomes two digits, high nibble first: 0xA7 gives 'a' then '7'.
    key.text_[2 * i] = kHex[bits[i] >> 4];
    key.text_[2 * i + 1] = kHex[bits[i] & 0x0F];
  }
  return key;
}

InvokeKey InvokeKey::from_text(std::string_view hex32) noexcept {
  InvokeKey key;
  // Copies at most 32 characters; a longer text is cut, and a shorter one leaves the rest as they
  // started.
  for (std::size_t i = 0; i < key.text_.size() && i < hex32.size(); ++i) key.text_[i] = hex32[i];
  return key;
}

bool InvokeKey::matches(std::string_view candidate) const noexcept {
  if (candidate.size() != text_.size()) return false;
  // Every position is ORed in, so the loop always runs the full length whatever the first
  // mismatch.
  unsigned char differ = 0;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    differ = static_cast<unsigned char>(
        differ | (static_cast<unsigned char>(candidate[i]) ^ static_cast<unsigned char>(text_[i])));
  }
  return differ == 0;
}

}  // namespace trellis
