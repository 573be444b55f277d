#include "shell/assets/asset_table.hpp"

// Placeholder operations until the table's lookup and decoder land: every
// lookup finds nothing.
namespace trellis {

template <class V>
const V* PerfectHashMap<V>::find(std::string_view) const noexcept {
  return nullptr;
}
template struct PerfectHashMap<StoredBytes>;
template struct PerfectHashMap<CspHashList>;

void AssetTable::prepare_assets(App&) {}

std::optional<std::vector<std::uint8_t>> AssetTable::load_asset(std::string_view key) const {
  if (asset_map_.find(key) == nullptr) return std::nullopt;
  return std::nullopt;
}

std::vector<AssetEntry> AssetTable::asset_entries() const {
  std::vector<AssetEntry> out;
  out.reserve(asset_map_.entries.size());
  for (const auto& [key, bytes] : asset_map_.entries) out.emplace_back(key, bytes);
  return out;
}

std::vector<CspHashItem> AssetTable::csp_hashes_for(std::string_view) const { return {}; }

}  // namespace trellis
