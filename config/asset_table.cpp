#include "config/asset_table_data.hpp"
#include "config/parts.hpp"

namespace quorvane {

// The table only refers to the generated static data; nothing is allocated.
trellis::AssetTable assemble_asset_table() noexcept {
  return trellis::AssetTable(generated::kAssetMap, generated::kGlobalCspHashes, generated::kPageCspHashes);
}

}  // namespace quorvane
