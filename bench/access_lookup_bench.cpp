// The access gate's lookup against the built-in table: a granted key and one
// that is not in the table.
#include <benchmark/benchmark.h>

#include "config/parts.hpp"

namespace {

const trellis::CommandAuthority& authority() {
  static const trellis::CommandAuthority built = quorvane::build_authority();
  return built;
}

void lookup(benchmark::State& state, std::string_view key) {
  const trellis::CommandAuthority& a = authority();
  const trellis::CallOrigin origin = trellis::CallOrigin::local();
  for (auto _ : state) {
    auto result = a.resolve_access(key, "main", "main", origin);
    benchmark::DoNotOptimize(result);
  }
}

void BM_LookupGranted(benchmark::State& state) { lookup(state, "plugin:window|inner_size"); }
void BM_LookupMissing(benchmark::State& state) { lookup(state, "plugin:window|close"); }
BENCHMARK(BM_LookupGranted);
BENCHMARK(BM_LookupMissing);

}  // namespace
