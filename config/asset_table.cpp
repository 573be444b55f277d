#include "config/parts.hpp"

// No assets yet: an empty table answers every lookup with nothing.
namespace quorvane {

trellis::AssetTable assemble_asset_table() noexcept {
  return trellis::AssetTable(trellis::PerfectHashMap<trellis::StoredBytes>{{}, {}, 0xE207DE9EB6020399ULL}, {},
                             trellis::PerfectHashMap<trellis::CspHashList>{{}, {}, 0xE207DE9EB6020399ULL});
}

}  // namespace quorvane
