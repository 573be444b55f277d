// The whole construction of the application context, and its two largest
// parts on their own: the manifests and the access table.
#include <benchmark/benchmark.h>

#include "config/app_context.hpp"
#include "config/parts.hpp"

namespace {

void BM_BuildAppContext(benchmark::State& state) {
  const trellis::AssetTable assets = quorvane::assemble_asset_table();
  for (auto _ : state) {
    trellis::AppContext context = quorvane::build_app_context(assets);
    benchmark::DoNotOptimize(context);
  }
}
BENCHMARK(BM_BuildAppContext)->Unit(benchmark::kMicrosecond);

void BM_BuildManifests(benchmark::State& state) {
  for (auto _ : state) {
    trellis::ManifestMap manifests = quorvane::build_manifests();
    benchmark::DoNotOptimize(manifests);
  }
}
BENCHMARK(BM_BuildManifests)->Unit(benchmark::kMicrosecond);

void BM_BuildAccessTable(benchmark::State& state) {
  const trellis::ManifestMap manifests = quorvane::build_manifests();
  for (auto _ : state) {
    trellis::CommandAccessTable table = quorvane::build_access_table(manifests);
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_BuildAccessTable)->Unit(benchmark::kMicrosecond);

}  // namespace
