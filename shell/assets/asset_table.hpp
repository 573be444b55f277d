#pragma once
// The compiled-in asset table: a perfect-hash map from asset key to the
// asset's Brotli-compressed bytes, and the content-security hashes.
// All of it refers to static data; assembling a table allocates nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "shell/assets/asset_provider.hpp"

namespace trellis {

template <class V>
struct PerfectHashMap {
  std::span<const std::pair<std::uint32_t, std::uint32_t>> displacements;
  std::span<const std::pair<std::string_view, V>> entries;
  std::uint64_t hash_key = 0;

  // The value stored under `key`: one keyed hash, one displacement pair,
  // one key comparison, no probing.
  const V* find(std::string_view key) const noexcept;
};

using StoredBytes = std::span<const std::uint8_t>;
using CspHashList = std::span<const CspHashItem>;

class AssetTable final : public AssetProvider {
 public:
  AssetTable(PerfectHashMap<StoredBytes> asset_map, std::span<const CspHashItem> global_csp_hashes,
             PerfectHashMap<CspHashList> page_csp_hashes) noexcept
      : asset_map_(asset_map), global_csp_hashes_(global_csp_hashes), page_csp_hashes_(page_csp_hashes) {}

  void prepare_assets(App& app) override;
  std::optional<std::vector<std::uint8_t>> load_asset(std::string_view key) const override;
  std::vector<AssetEntry> asset_entries() const override;
  std::vector<CspHashItem> csp_hashes_for(std::string_view key) const override;

  const PerfectHashMap<StoredBytes>& asset_map() const noexcept { return asset_map_; }
  std::span<const CspHashItem> global_csp_hashes() const noexcept { return global_csp_hashes_; }
  const PerfectHashMap<CspHashList>& page_csp_hashes() const noexcept { return page_csp_hashes_; }

 private:
  PerfectHashMap<StoredBytes> asset_map_;
  std::span<const CspHashItem> global_csp_hashes_;
  PerfectHashMap<CspHashList> page_csp_hashes_;
};

}  // namespace trellis
