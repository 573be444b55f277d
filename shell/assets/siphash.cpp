/*
 * Computes 128-bit SipHash-1-3 over a byte string. The state is seeded from the two key words, and
 * each full 8-byte little-endian word is absorbed with one round. A final word carries the
 * leftover bytes and the length's low byte. The two output halves come from two finalizations,
 * each preceded by its own xor into the state.
 */
#include "shell/assets/siphash.hpp"

#include <bit>
#include <cstddef>

namespace trellis {
namespace {

struct State {
  std::uint64_t v0, v1, v2, v3;

  // The SipRound: add, rotate and xor across the two pairs of state words.
  void round() noexcept {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  // One round per message word, with the word mixed in before and after.
  void compress(std::uint64_t m) noexcept {
    v3 ^= m;
    round();
    v0 ^= m;
  }

  std::uint64_t finish_half() noexcept {
    round();
    round();
    round();
    return v0 ^ v1 ^ v2 ^ v3;
  }
};

// Little-endian word from up to 8 bytes.
std::uint64_t load_le(const char* p, std::size_t n) noexcept {
  std::uint64_t m = 0;
  // Each byte is widened through unsigned char, so bytes of 0x80 and above do not sign-extend into
  // the higher bits.
  for (std::size_t i = 0; i < n; ++i) m |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  return m;
}

}  // namespace

SipHash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, std::string_view bytes) noexcept {
  State s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
          k1 ^ 0x7465646279746573ULL};
  s.v1 ^= 0xee;  // the 128-bit form

  // Example: for 13 bytes, whole is 8, so one word is absorbed in the loop. The final word holds
  // the last 5 bytes with 13 in its top byte; the shift by 56 keeps only the length's low byte.
  const std::size_t whole = bytes.size() / 8 * 8;
  for (std::size_t at = 0; at < whole; at += 8) s.compress(load_le(bytes.data() + at, 8));
  // The last word: the remaining bytes, and the length's low byte on top.
  s.compress(load_le(bytes.data() + whole, bytes.size() - whole) | std::uint64_t{bytes.size()} << 56);

  s.v2 ^= 0xee;
  const std::uint64_t h1 = s.finish_half();
  s.v1 ^= 0xdd;
  const std::uint64_t h2 = s.finish_half();
  return SipHash128{h1, h2};
}

}  // namespace trellis
