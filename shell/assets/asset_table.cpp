/*
 * Implements AssetTable on top of a two-level perfect hash keyed with SipHash-1-3. asset_map_ maps
 * keys to Brotli-compressed bytes, and each load decodes them into a fresh vector; nothing is
 * cached. page_csp_hashes_ maps page keys to their own hash lists, which csp_hashes_for appends
 * after the global list. prepare_assets does nothing, and asset_entries hands out the stored spans
 * still compressed.
 */
#include "shell/assets/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>

#include "shell/assets/siphash.hpp"

namespace trellis {

template <class V>
const V* PerfectHashMap<V>::find(std::string_view key) const noexcept {
  // An empty span would make the modulo below divide by zero.
  if (displacements.empty() || entries.empty()) return nullptr;
  // The 128-bit hash is cut into three 32-bit pieces. The top half of h1 picks the displacement
  // pair. The low halves of h1 and h2 are mixed with that pair to pick the slot.
  const SipHash128 h = siphash13_128(0, hash_key, key);
  const auto g = static_cast<std::uint32_t>(h.h1 >> 32);
  const auto f1 = static_cast<std::uint32_t>(h.h1);
  const auto f2 = static_cast<std::uint32_t>(h.h2);
  const auto& [d1, d2] = displacements[g % static_cast<std::uint32_t>(displacements.size())];
  // Example: d1 = 3, d2 = 5, f1 = 2, f2 = 7 gives 5 + 6 + 7 = 18, then slot 18 modulo the entry
  // count. Unsigned arithmetic keeps the wrap well defined.
  const std::uint32_t mixed = d2 + f1 * d1 + f2;  // wraps at 2^32
  const auto& entry = entries[mixed % static_cast<std::uint32_t>(entries.size())];
  // A key that is not in the table still lands on some slot, so only the stored key's comparison
  // rejects it.
  return entry.first == key ? &entry.second : nullptr;
}
// find is defined in this file, so the two value types the table uses are instantiated here.
template struct PerfectHashMap<StoredBytes>;
template struct PerfectHashMap<CspHashList>;

namespace {

struct DecoderDeleter {
  void operator()(BrotliDecoderState* s) const noexcept { BrotliDecoderDestroyInstance(s); }
};

constexpr std::size_t kBufferBytes = 4096;

// One Brotli stream, decoded through fixed input and output buffers. Nothing
// when the stream is invalid, ends early, or is followed by other bytes.
std::optional<std::vector<std::uint8_t>> decode(StoredBytes stored) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;

  std::vector<std::uint8_t> out;
  // The compressed size is only a starting capacity; the vector grows as decoding appends.
  out.reserve(stored.size());
  std::array<std::uint8_t, kBufferBytes> in_buffer{};
  std::array<std::uint8_t, kBufferBytes> out_buffer{};

  std::size_t read = 0;  // bytes of `stored` copied into the input buffer so far
  std::size_t avail_in = 0;
  const std::uint8_t* next_in = in_buffer.data();
  for (;;) {
    // Refills only once the decoder has used up the previous chunk. Until then next_in keeps
    // pointing at the unread rest of the buffer.
    if (avail_in == 0 && read < stored.size()) {
      avail_in = std::min(kBufferBytes, stored.size() - read);
      std::copy_n(stored.begin() + static_cast<std::ptrdiff_t>(read), avail_in, in_buffer.begin());
      read += avail_in;
      next_in = in_buffer.data();
    }
    // The output buffer is reused on every pass. What the decoder wrote is appended before the
    // result is examined, so bytes from the final call are kept.
    std::size_t avail_out = out_buffer.size();
    std::uint8_t* next_out = out_buffer.data();
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(decoder.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
    out.insert(out.end(), out_buffer.data(), next_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Success with input still buffered or not yet copied means trailing bytes follow the
        // stream.
        if (avail_in != 0 || read != stored.size()) return std::nullopt;  // bytes after the stream's end
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT: break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        // The decoder wants more, but every stored byte has been fed: the stream is truncated.
        if (read == stored.size()) return std::nullopt;  // cut short
        break;
      case BROTLI_DECODER_RESULT_ERROR:
      default: return std::nullopt;
    }
  }
}

}  // namespace

void AssetTable::prepare_assets(App&) {}

std::optional<std::vector<std::uint8_t>> AssetTable::load_asset(std::string_view key) const {
  const StoredBytes* stored = asset_map_.find(key);
  if (stored == nullptr) return std::nullopt;
  // Each call decodes anew and returns its own vector.
  return decode(*stored);
}

std::vector<AssetEntry> AssetTable::asset_entries() const {
  std::vector<AssetEntry> out;
  out.reserve(asset_map_.entries.size());
  // The spans are copied in slot order, still compressed; no decoding happens here.
  for (const auto& [key, bytes] : asset_map_.entries) out.emplace_back(key, bytes);
  return out;
}

std::vector<CspHashItem> AssetTable::csp_hashes_for(std::string_view key) const {
  const CspHashList* page = page_csp_hashes_.find(key);
  std::vector<CspHashItem> out;
  out.reserve(global_csp_hashes_.size() + (page != nullptr ? page->size() : 0));
  out.insert(out.end(), global_csp_hashes_.begin(), global_csp_hashes_.end());
  if (page != nullptr) out.insert(out.end(), page->begin(), page->end());
  return out;
}

}  // namespace trellis
