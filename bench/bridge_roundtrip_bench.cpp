// A page's call through the whole bridge (page API, command scheme, request
// parsing, gate, dispatch_command, reply) next to a bare post to a scheme
// that echoes at once, in the same web view and the same run. Each iteration
// times a batch of sequential calls inside the page; the time given is per
// call. Needs a display (DISPLAY, e.g. a virtual one).
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <string>

#include "shell/app.hpp"
#include "shell/runtime/backend.hpp"
#include "shell/runtime/gtk/gtk_state.hpp"
#include "src/dispatch_command.hpp"
#include "src/setup_hook.hpp"
#include "tests/support/folder_pages_host.hpp"

namespace {

constexpr int kBatch = 50;

void on_echo(WebKitURISchemeRequest* request, gpointer) {
  trellis::testing::reply_open(request, "null", "application/json");
}

// The shell with its main window on the bench page, made once.
WebKitWebView* bench_view() {
  static WebKitWebView* view = [] () -> WebKitWebView* {
    if (std::getenv("DISPLAY") == nullptr) return nullptr;
    trellis::AppContext context =
        trellis::testing::folder_pages_context(QUORVANE_BENCH_PAGES, "trellis://localhost/bench.html");
    auto* app = new trellis::App(std::move(context), quorvane::dispatch_command, quorvane::setup_hook);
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
  double milliseconds = -1;
};

void on_result(GObject* view, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  if (value != nullptr) {
    if (jsc_value_is_number(value)) pending->milliseconds = jsc_value_to_double(value);
    g_object_unref(value);
  }
  pending->done = true;
}

double run_batch(WebKitWebView* view, const char* kind) {
  Pending pending;
  std::string body = std::string("return await window.bench('") + kind + "', " + std::to_string(kBatch) + ");";
  webkit_web_view_call_async_javascript_function(view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr, on_result,
                                                 &pending);
  while (!pending.done) gtk_main_iteration_do(TRUE);
  return pending.milliseconds;
}

void round_trip(benchmark::State& state, const char* kind) {
  WebKitWebView* view = bench_view();
  if (view == nullptr) {
    state.SkipWithError("no display, or the bench page did not load");
    return;
  }
  for (auto _ : state) {
    double ms = run_batch(view, kind);
    if (ms < 0) {
      state.SkipWithError("the page's batch failed");
      return;
    }
    state.SetIterationTime(ms / 1000.0 / kBatch);
  }
}

void BM_BareSchemeEcho(benchmark::State& state) { round_trip(state, "echo"); }
void BM_InvokeThroughDispatch(benchmark::State& state) { round_trip(state, "invoke"); }

// The two side by side: each iteration runs an echo batch, then an invoke
// batch, so both see the machine in the same state; "ratio" is the invoke
// time over the echo time of the same iterations. The time given is the
// invoke's, per call.
void BM_InvokeOverEcho(benchmark::State& state) {
  WebKitWebView* view = bench_view();
  if (view == nullptr) {
    state.SkipWithError("no display, or the bench page did not load");
    return;
  }
  double echo_total = 0;
  double invoke_total = 0;
  for (auto _ : state) {
    const double echo = run_batch(view, "echo");
    const double invoke = run_batch(view, "invoke");
    if (echo <= 0 || invoke < 0) {
      state.SkipWithError("the page's batch failed");
      return;
    }
    echo_total += echo;
    invoke_total += invoke;
    state.SetIterationTime(invoke / 1000.0 / kBatch);
  }
  state.counters["ratio"] = invoke_total / echo_total;
}

BENCHMARK(BM_BareSchemeEcho)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_InvokeThroughDispatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_InvokeOverEcho)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
