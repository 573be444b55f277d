// The access gate's decision for one call, as the router makes it: the
// origin's class from the reported origin text (after the first call, from
// the classifier's cache), the authority's lock, the lookup and the
// decision. BM_LocalOriginTest is the local-origin test alone, uncached.
#include <benchmark/benchmark.h>

#include <mutex>
#include <string>

#include "config/parts.hpp"
#include "shell/acl/gate.hpp"
#include "shell/acl/local_origin.hpp"
#include "shell/acl/origin_classifier.hpp"

namespace {

using namespace trellis;

// The program's own authority: its manifests and its access table of 92 grants.
const CommandAuthority& program_authority() {
  static const CommandAuthority authority = quorvane::build_authority();
  return authority;
}

void gate_once(benchmark::State& state, std::string_view command,
               const std::optional<std::string>& origin = std::string("trellis://localhost")) {
  const CommandAuthority& authority = program_authority();
  static const OriginClassifier origins(*LocalOriginTest::make("trellis://localhost", std::nullopt, {}));
  std::mutex lock;
  for (auto _ : state) {
    const std::shared_ptr<const CallOrigin> call_origin = origins.classify(origin);
    std::lock_guard hold(lock);
    GateDecision d = decide_access(authority, command, "main", "main", call_origin.get());
    benchmark::DoNotOptimize(d);
  }
}

void BM_GateOwnCommandLocal(benchmark::State& state) { gate_once(state, "open_mic_settings"); }
void BM_GateGrantedModuleCommand(benchmark::State& state) { gate_once(state, "plugin:window|title"); }
void BM_GateUngrantedModuleCommand(benchmark::State& state) { gate_once(state, "plugin:window|close"); }
void BM_GateOwnCommandRemote(benchmark::State& state) {
  gate_once(state, "open_mic_settings", std::string("https://app.quorvane.io"));
}
void BM_LocalOriginTest(benchmark::State& state) {
  static const auto local_test = LocalOriginTest::make("http://trellis.localhost", std::nullopt, {});
  const std::string origin = "https://app.quorvane.io";
  for (auto _ : state) benchmark::DoNotOptimize(local_test->is_local(origin));
}

BENCHMARK(BM_GateOwnCommandLocal);
BENCHMARK(BM_GateGrantedModuleCommand);
BENCHMARK(BM_GateUngrantedModuleCommand);
BENCHMARK(BM_GateOwnCommandRemote);
BENCHMARK(BM_LocalOriginTest);

}  // namespace
