// The access gate's decision for one call, as the router makes it: the
// local-origin test on the reported origin, the authority's lock, the
// lookup and the decision.
#include <benchmark/benchmark.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "config/parts.hpp"
#include "shell/acl/gate.hpp"
#include "shell/acl/local_origin.hpp"

namespace {

using namespace trellis;

// The table's shape in this system: 92 keys, each one local entry for the
// window "main"; the lookup copies the entry it keeps.
struct TableAuthority {
  std::map<std::string, std::vector<AccessEntry>, std::less<>> allowed;
  TableAuthority() {
    AccessEntry entry;
    entry.window_patterns.push_back(GlobPattern::compile("main").value());
    for (int i = 0; i < 91; ++i) allowed["plugin:menu|command_" + std::to_string(i)] = {entry};
    allowed["plugin:window|title"] = {entry};
  }
  std::optional<std::vector<AccessEntry>> resolve_access(std::string_view key, std::string_view window,
                                                         std::string_view, const CallOrigin& origin) const {
    auto at = allowed.find(key);
    if (at == allowed.end()) return std::nullopt;
    std::vector<AccessEntry> kept;
    for (const AccessEntry& e : at->second) {
      if (std::holds_alternative<LocalOrigin>(e.origin) != origin.is_local()) continue;
      for (const GlobPattern& p : e.window_patterns) {
        if (p.matches(window)) {
          kept.push_back(e);
          break;
        }
      }
    }
    if (kept.empty()) return std::nullopt;
    return kept;
  }
  bool own_manifest_flag() const noexcept { return false; }
};

template <class Authority>
void gate_once(benchmark::State& state, const Authority& authority, std::string_view command) {
  static const auto local_test = LocalOriginTest::make("trellis://localhost", std::nullopt, {});
  std::mutex lock;
  const std::string origin = "trellis://localhost";
  for (auto _ : state) {
    const bool local = local_test->is_local(origin);
    CallOrigin call_origin = CallOrigin::local();
    std::lock_guard hold(lock);
    GateDecision d = decide_access(authority, command, "main", "main", local ? &call_origin : nullptr);
    benchmark::DoNotOptimize(d);
  }
}

void BM_GateOwnCommandLocal(benchmark::State& state) {
  static const CommandAuthority authority = quorvane::build_authority();
  gate_once(state, authority, "open_mic_settings");
}
void BM_GateGrantedModuleCommand(benchmark::State& state) {
  static const TableAuthority authority;
  gate_once(state, authority, "plugin:window|title");
}
void BM_GateUngrantedModuleCommand(benchmark::State& state) {
  static const TableAuthority authority;
  gate_once(state, authority, "plugin:window|close");
}
void BM_LocalOriginTest(benchmark::State& state) {
  static const auto local_test = LocalOriginTest::make("http://trellis.localhost", std::nullopt, {});
  const std::string origin = "https://app.quorvane.io";
  for (auto _ : state) benchmark::DoNotOptimize(local_test->is_local(origin));
}

BENCHMARK(BM_GateOwnCommandLocal);
BENCHMARK(BM_GateGrantedModuleCommand);
BENCHMARK(BM_GateUngrantedModuleCommand);
BENCHMARK(BM_LocalOriginTest);

}  // namespace
