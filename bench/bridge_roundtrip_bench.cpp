// A page's call through the whole bridge (page API, command scheme, request
// parsing, gate, dispatch_command, reply) next to a bare post to a scheme
// that echoes at once, in the same web view and the same run. Each iteration
// times a batch of sequential calls inside the page; the time given is per
// call. Needs a display (DISPLAY, e.g. a virtual one).
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "config/app_context.hpp"
#include "config/parts.hpp"
#include "shell/app.hpp"
#include "shell/runtime/backend.hpp"
#include "shell/runtime/gtk/gtk_state.hpp"
#include "src/dispatch_command.hpp"
#include "src/setup_hook.hpp"
#include "tests/support/window_address_from_text.hpp"

namespace {

namespace fs = std::filesystem;
constexpr int kBatch = 50;

class FolderAssets final : public trellis::AssetProvider {
 public:
  explicit FolderAssets(fs::path root) : root_(std::move(root)) {}
  void prepare_assets(trellis::App&) override {}
  std::optional<std::vector<std::uint8_t>> load_asset(std::string_view key) const override {
    std::ifstream in(root_ / std::string(key.substr(1)), std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<trellis::AssetEntry> asset_entries() const override { return {}; }
  std::vector<trellis::CspHashItem> csp_hashes_for(std::string_view) const override { return {}; }

 private:
  fs::path root_;
};

void on_echo(WebKitURISchemeRequest* request, gpointer) {
  static constexpr char kBody[] = "null";
  GInputStream* stream = g_memory_input_stream_new_from_data(kBody, 4, nullptr);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, 4);
  webkit_uri_scheme_response_set_content_type(response, "application/json");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

WebKitWebView* find_view(GtkWidget* widget) {
  if (WEBKIT_IS_WEB_VIEW(widget)) return WEBKIT_WEB_VIEW(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  WebKitWebView* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* at = children; at != nullptr && found == nullptr; at = at->next) found = find_view(GTK_WIDGET(at->data));
  g_list_free(children);
  return found;
}

// The shell with its main window on the bench page, made once.
WebKitWebView* bench_view() {
  static WebKitWebView* view = [] () -> WebKitWebView* {
    if (std::getenv("DISPLAY") == nullptr) return nullptr;
    trellis::AppContext context = quorvane::build_app_context(quorvane::assemble_asset_table());
    context.config.app_settings.windows.at(0).url = trellis::testing::window_address_from_text("trellis://localhost/bench.html");
    context.assets = std::make_unique<FolderAssets>(QUORVANE_BENCH_PAGES);
    auto* app = new trellis::App(std::move(context), quorvane::dispatch_command, quorvane::setup_hook);
    if (!trellis::runtime::create_event_loop() || !app->build()) return nullptr;
    WebKitWebContext* web_context = trellis::runtime::gtk::web_context(*app);
    webkit_web_context_register_uri_scheme(web_context, "bench-echo", on_echo, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(webkit_web_context_get_security_manager(web_context),
                                                                "bench-echo");
    if (!app->start()) return nullptr;
    WebKitWebView* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at != nullptr && found == nullptr; at = at->next) found = find_view(GTK_WIDGET(at->data));
    g_list_free(windows);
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

BENCHMARK(BM_BareSchemeEcho)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_InvokeThroughDispatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
