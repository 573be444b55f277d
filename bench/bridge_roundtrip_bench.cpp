// A page's call through the whole bridge (page API, command scheme, request
// parsing, gate, invoke handler, reply) next to a bare post to a scheme that
// echoes at once, in the same web view and the same run. Needs a display
// (DISPLAY, e.g. a virtual one).
//
// Timed call by call on the native clock: WebKit's performance.now() is
// coarsened to about 1 ms here, far above one call. The page runs pairs of
// "echo, echo, invoke, invoke"; the echo scheme stamps the time each of its
// requests arrives, and the benchmark's invoke handler the time each call
// reaches it. From one stamp to the next of the same kind is one whole round
// trip (the rest of that call, the page's handling of its reply and the next
// call up to the same point), so each pair gives one echo time and one invoke
// time measured alike, and their ratio. The stamps from an echo to an invoke
// and back span two kinds and are not used.
//
// Three figures, each against the echo of its own run:
//  - BM_BridgeOverEcho: the benchmark's own command "bench_reply", whose
//    body only replies null, called through the page API: the whole bridge
//    and nothing else;
//  - BM_BridgeWithoutHandOverOverEcho: the same command posted by the page
//    itself, the way the page API's transport posts it, invoke key and all.
//    It leaves out the page API's hand-over between the page's script world
//    and the transport's, and so shows what that hand-over costs. Only a
//    benchmark gives its page the key;
//  - BM_OpenMicSettingsOverEcho: the product's "open_mic_settings", body
//    included (on Linux it looks for "cmd" on the PATH and finds none).
// Counters: the median of the per-pair ratios invoke/echo ("ratio") with its
// quartiles ("ratio_p25", "ratio_p75"), and the median times per call in
// microseconds ("echo_us", "invoke_us"). The time column is the invoke's
// median per call.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app.hpp"
#include "shell/runtime/backend.hpp"
#include "shell/runtime/gtk/web_context_gtk.hpp"
#include "src/dispatch_command.hpp"
#include "src/setup_hook.hpp"
#include "tests/support/folder_pages_host.hpp"

namespace {

// The benchmark's command: its body only replies.
constexpr std::string_view kReplyOnly = "bench_reply";
// Pairs per page run, page runs per figure, and pairs run first and not
// counted.
constexpr int kPairsPerRun = 200;
constexpr int kRuns = 5;
constexpr int kWarmUpPairs = 50;

enum class Kind : std::uint8_t { Echo, Invoke };
struct Stamp {
  Kind kind;
  std::int64_t nanoseconds;
};
std::vector<Stamp> g_stamps;

void stamp(Kind kind) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  g_stamps.push_back({kind, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()});
}

void on_echo(WebKitURISchemeRequest* request, gpointer) {
  stamp(Kind::Echo);
  trellis::testing::reply_open(request, "null", "application/json");
}

// The program's handler, with the benchmark's command in front of it; both
// stamp the call as they receive it.
bool bench_handler(trellis::CommandInvocation invocation) {
  stamp(Kind::Invoke);
  if (invocation.message.command == kReplyOnly) {
    invocation.responder.respond(trellis::CommandReply::ok(nullptr));
    return true;
  }
  return quorvane::dispatch_command(std::move(invocation));
}

// The shell, made once and kept for the whole run.
trellis::App* g_app = nullptr;

// The shell with its main window on the bench page, made once.
WebKitWebView* bench_view() {
  static WebKitWebView* view = []() -> WebKitWebView* {
    if (std::getenv("DISPLAY") == nullptr) return nullptr;
    trellis::AppContext context =
        trellis::testing::folder_pages_context(QUORVANE_BENCH_PAGES, "trellis://localhost/bench.html");
    auto* app = new trellis::App(std::move(context), bench_handler, quorvane::setup_hook);
    g_app = app;
    if (!trellis::runtime::create_event_loop() || !app->build()) return nullptr;
    WebKitWebContext* web_context = trellis::runtime::gtk::web_context(*app);
    trellis::testing::register_open_scheme(web_context, "bench-echo", on_echo);
    if (!app->start()) return nullptr;
    WebKitWebView* found = nullptr;
    trellis::testing::for_each_web_view([&found](WebKitWebView* each) {
      if (found == nullptr) found = each;
    });
    if (found == nullptr) return nullptr;
    for (int spins = 0; spins < 2000000; ++spins) {
      const char* title = webkit_web_view_get_title(found);
      if (title != nullptr && std::string_view(title) == "READY") return found;
      gtk_main_iteration_do(FALSE);
    }
    return nullptr;
  }();
  return view;
}

struct Pending {
  bool done = false;
  bool ok = false;
};

void on_result(GObject* view, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  if (value != nullptr) {
    pending->ok = jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
    g_object_unref(value);
  }
  pending->done = true;
}

// How the page makes its calls.
enum class Route : std::uint8_t { PageApi, Direct };

// Runs `pairs` pairs in the page; false when a call failed.
bool run_pairs(WebKitWebView* view, std::string_view command, int pairs, Route route) {
  Pending pending;
  // The key is hex digits, safe inside a script's quotes.
  const std::string key = route == Route::Direct ? "'" + std::string(g_app->invoke_key()->text()) + "'" : "null";
  const std::string body =
      "return await window.benchPairs('" + std::string(command) + "', " + std::to_string(pairs) + ", " + key + ");";
  webkit_web_view_call_async_javascript_function(view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr, on_result,
                                                 &pending);
  while (!pending.done) gtk_main_iteration_do(TRUE);
  return pending.ok;
}

struct PairTimes {
  double echo;
  double invoke;
};

// The pairs in the stamps of one page run: each must be echo, echo,
// invoke, invoke; false when they are not.
bool collect_pairs(const std::vector<Stamp>& stamps, std::vector<PairTimes>& out) {
  if (stamps.size() % 4 != 0) return false;
  for (std::size_t at = 0; at < stamps.size(); at += 4) {
    if (stamps[at].kind != Kind::Echo || stamps[at + 1].kind != Kind::Echo || stamps[at + 2].kind != Kind::Invoke ||
        stamps[at + 3].kind != Kind::Invoke) {
      return false;
    }
    out.push_back({static_cast<double>(stamps[at + 1].nanoseconds - stamps[at].nanoseconds),
                   static_cast<double>(stamps[at + 3].nanoseconds - stamps[at + 2].nanoseconds)});
  }
  return true;
}

// The value at fraction `q` of `values`, interpolated between neighbours.
double quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const auto low = static_cast<std::size_t>(at);
  const std::size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

void over_echo(benchmark::State& state, std::string_view command, Route route) {
  WebKitWebView* view = bench_view();
  if (view == nullptr) {
    state.SkipWithError("no display, or the bench page did not load");
    return;
  }
  g_stamps.clear();
  if (!run_pairs(view, command, kWarmUpPairs, route)) {
    state.SkipWithError("a call of the page's warm-up failed");
    return;
  }
  std::vector<PairTimes> pairs;
  for (auto _ : state) {
    g_stamps.clear();
    const bool ran = run_pairs(view, command, kPairsPerRun, route);
    const std::size_t before = pairs.size();
    if (!ran || !collect_pairs(g_stamps, pairs)) {
      state.SkipWithError("the page's run failed, or its calls came out of order");
      return;
    }
    std::vector<double> invoke;
    for (std::size_t i = before; i < pairs.size(); ++i) invoke.push_back(pairs[i].invoke);
    state.SetIterationTime(quantile(invoke, 0.5) / 1e9);
  }
  std::vector<double> ratios;
  std::vector<double> echo;
  std::vector<double> invoke;
  for (const PairTimes& pair : pairs) {
    ratios.push_back(pair.invoke / pair.echo);
    echo.push_back(pair.echo);
    invoke.push_back(pair.invoke);
  }
  state.counters["pairs"] = static_cast<double>(pairs.size());
  state.counters["ratio"] = quantile(ratios, 0.5);
  state.counters["ratio_p25"] = quantile(ratios, 0.25);
  state.counters["ratio_p75"] = quantile(ratios, 0.75);
  state.counters["echo_us"] = quantile(echo, 0.5) / 1e3;
  state.counters["invoke_us"] = quantile(invoke, 0.5) / 1e3;
}

void BM_BridgeOverEcho(benchmark::State& state) { over_echo(state, kReplyOnly, Route::PageApi); }
void BM_BridgeWithoutHandOverOverEcho(benchmark::State& state) { over_echo(state, kReplyOnly, Route::Direct); }
void BM_OpenMicSettingsOverEcho(benchmark::State& state) { over_echo(state, "open_mic_settings", Route::PageApi); }

BENCHMARK(BM_BridgeOverEcho)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kRuns);
BENCHMARK(BM_BridgeWithoutHandOverOverEcho)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kRuns);
BENCHMARK(BM_OpenMicSettingsOverEcho)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kRuns);

}  // namespace
