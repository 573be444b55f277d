// The asset table's two costs: serving the placeholder page (lookup plus a
// fresh Brotli decode through fixed buffers) and a missed lookup (one keyed
// hash and one key comparison). Brotli's own one-shot decode of the same
// stream is the baseline the page's time is read against.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <vector>

#include "config/parts.hpp"

namespace {

const trellis::AssetTable& table() {
  static const trellis::AssetTable t = quorvane::assemble_asset_table();
  return t;
}

void BM_LoadAssetIndex(benchmark::State& state) {
  for (auto _ : state) {
    auto page = table().load_asset("/index.html");
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_LoadAssetIndex);

void BM_LoadAssetMiss(benchmark::State& state) {
  for (auto _ : state) {
    auto page = table().load_asset("/no/such/page");
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_LoadAssetMiss);

// Baseline: the same stream, decoded in one call into a vector of the
// decoded size.
void BM_BrotliOneShotBaseline(benchmark::State& state) {
  const trellis::StoredBytes stored = table().asset_entries().at(0).second;
  const std::size_t decoded_size = table().load_asset("/index.html")->size();
  for (auto _ : state) {
    std::vector<std::uint8_t> out(decoded_size);
    std::size_t size = out.size();
    const BrotliDecoderResult r = BrotliDecoderDecompress(stored.size(), stored.data(), &size, out.data());
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_BrotliOneShotBaseline);

}  // namespace

BENCHMARK_MAIN();
