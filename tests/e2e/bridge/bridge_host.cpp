// The test host: the real shell, gate and dispatch_command around one window
// "main" that loads the page given on the command line. Test pages come from
// a folder, served as the application's assets. When the page writes a title
// "DONE <percent-encoded JSON>", the host prints one JSON line: its results, the
// names that reached dispatch_command with whether it handled them, and the
// invoke key (so the test can check that no notice shows it), then ends.
// Pages that must send requests bearing the right key, as only the page
// script could, fetch it from the host's own "e2e-key" scheme; pages with
// long results send them to its "e2e-done" scheme instead of the title.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/fatal.hpp"
#include "shell/app.hpp"
#include "shell/builder.hpp"
#include "shell/runtime/gtk/gtk_state.hpp"
#include "src/dispatch_command.hpp"
#include "src/setup_hook.hpp"
#include "tests/support/folder_pages_host.hpp"

namespace {

struct Seen {
  nlohmann::json dispatched = nlohmann::json::array();
  // Per dispatched call: its Origin header as the handler read it, after
  // the call had been answered, and whether the handler saw the key.
  nlohmann::json headers = nlohmann::json::array();
  std::string key;
};
Seen& seen() {
  static Seen s;
  return s;
}

// Prints the page's percent-encoded results with what the host saw, and ends.
void finish(const char* encoded) {
  char* decoded = g_uri_unescape_string(encoded, nullptr);
  std::string text = decoded != nullptr ? decoded : "";
  g_free(decoded);
  nlohmann::json page = nlohmann::json::parse(text, nullptr, false);
  // A page whose results do not parse is shown as it came, to see why.
  if (page.is_discarded()) page = nlohmann::json{{"unparsed", std::string(encoded)}};
  nlohmann::json out{{"page", page},
                     {"dispatched", seen().dispatched},
                     {"headers", seen().headers},
                     {"key", seen().key}};
  std::string line = out.dump() + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  quorvane::platform::exit_now(0);
}

void on_title(GObject* view, GParamSpec*, gpointer) {
  const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(view));
  if (title == nullptr || std::string_view(title).rfind("DONE ", 0) != 0) return;
  // The title carries the results percent-encoded: a title's blanks collapse.
  finish(title + 5);
}

// Results too long for a title (the engine cuts titles short) come as the
// query of a request to "e2e-done://localhost/?<percent-encoded JSON>".
void on_done_request(WebKitURISchemeRequest* request, gpointer) {
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  std::size_t query = uri.find('?');
  finish(query == std::string_view::npos ? "" : uri.data() + query + 1);
}

void on_key_request(WebKitURISchemeRequest* request, gpointer) {
  trellis::testing::reply_open(request, seen().key, nullptr);
}

gboolean on_timeout(gpointer) {
  std::fputs("{\"timeout\":true}\n", stdout);
  std::fflush(stdout);
  quorvane::platform::exit_now(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fputs("usage: bridge_e2e_host <pages folder> <start address> [window label]\n", stderr);
    return 2;
  }
  trellis::AppContext context = trellis::testing::folder_pages_context(argv[1], argv[2]);
  trellis::WindowSettings& window = context.config.app_settings.windows.at(0);
  window.center = false;
  if (argc == 4) window.label = argv[3];

  trellis::Builder builder;
  builder.invoke_handler([](trellis::CommandInvocation call) {
    std::string name = call.message.command;
    trellis::RequestHeaders headers = call.message.headers;
    bool handled = quorvane::dispatch_command(std::move(call));
    seen().dispatched.push_back({name, handled});
    seen().headers.push_back({headers.find("Origin").value_or("(none)"), headers.find("Trellis-Invoke-Key").has_value()});
    return handled;
  });
  builder.setup([](trellis::App& app) {
    if (app.invoke_key() != nullptr) seen().key = std::string(app.invoke_key()->text());
    WebKitWebContext* web_context = trellis::runtime::gtk::web_context(app);
    trellis::testing::register_open_scheme(web_context, "e2e-key", on_key_request);
    trellis::testing::register_open_scheme(web_context, "e2e-done", on_done_request);
    trellis::testing::for_each_web_view(
        [](WebKitWebView* view) { g_signal_connect(view, "notify::title", G_CALLBACK(on_title), nullptr); });
    g_timeout_add_seconds(45, on_timeout, nullptr);
    return quorvane::setup_hook(app);
  });
  trellis::ShellError error = std::move(builder).run(std::move(context));
  quorvane::platform::fatal("the shell did not run: " + error.debug());
}
