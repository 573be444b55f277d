#pragma once
// SipHash-1-3 with its 128-bit output: the keyed hash of the asset tables'
// perfect-hash lookup. One compression round per 8-byte word, three
// finalization rounds for each 64-bit half.
#include <cstdint>
#include <string_view>

namespace trellis {

struct SipHash128 {
  std::uint64_t h1;  // the first half: the value after the first finalization
  std::uint64_t h2;  // the second half
  friend bool operator==(const SipHash128&, const SipHash128&) = default;
};

SipHash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, std::string_view bytes) noexcept;

}  // namespace trellis
