// The test host: the real shell, gate and dispatch_command around one window
// "main" that loads the page given on the command line. Test pages come from
// a folder, served as the application's assets. When the page writes a title
// "DONE <percent-encoded JSON>", the host prints one JSON line: its results, the
// names that reached dispatch_command with whether it handled them, and the
// invoke key (so the test can check that no notice shows it), then ends.
// Pages that must send requests bearing the right key, as only the page
// script could, fetch it from the host's own "e2e-key" scheme; pages with
// long results send them to its "e2e-done" scheme instead of the title.
// Options after the window label: "--webview-label=<label>" gives the web
// view a label of its own, apart from its window's; "--second-window=create"
// or "--second-window=no-create" configures a second window "second" (on
// about:blank) with its "create" option so. The JSON line then also names the
// labels of the windows that are open, sorted.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/fatal.hpp"
#include "shell/app.hpp"
#include "shell/builder.hpp"
#include "shell/runtime/gtk/web_context_gtk.hpp"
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

// The labels of the shell's open windows, sorted.
std::vector<std::string> open_window_labels() {
  std::vector<std::string> labels;
  GList* windows = gtk_window_list_toplevels();
  for (GList* at = windows; at != nullptr; at = at->next) {
    const char* label =
        static_cast<const char*>(g_object_get_data(G_OBJECT(at->data), trellis::runtime::gtk::kLabelKey));
    if (label != nullptr) labels.emplace_back(label);
  }
  g_list_free(windows);
  std::sort(labels.begin(), labels.end());
  return labels;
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
                     {"key", seen().key},
                     {"windows", open_window_labels()}};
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
  if (argc < 3) {
    std::fputs("usage: bridge_e2e_host <pages folder> <start address> [window label [options...]]\n", stderr);
    return 2;
  }
  trellis::AppContext context = trellis::testing::folder_pages_context(argv[1], argv[2]);
  trellis::WindowSettings& window = context.config.app_settings.windows.at(0);
  window.center = false;
  if (argc >= 4) window.label = argv[3];
  static std::optional<std::string> webview_label;
  std::optional<bool> second_window;
  for (int i = 4; i < argc; ++i) {
    std::string_view option = argv[i];
    if (option.starts_with("--webview-label=")) {
      webview_label = std::string(option.substr(16));
    } else if (option == "--second-window=create" || option == "--second-window=no-create") {
      second_window = option == "--second-window=create";
    } else {
      std::fprintf(stderr, "bridge_e2e_host: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (second_window) {
    trellis::WindowSettings second;
    second.label = "second";
    second.create = *second_window;
    second.url = trellis::testing::window_address_from_text("about:blank");
    context.config.app_settings.windows.push_back(std::move(second));
  }

  trellis::Builder builder;
  builder.invoke_handler([](trellis::CommandInvocation call) {
    std::string name = call.message.command;
    trellis::RequestHeaders headers = call.message.headers;
    bool handled = quorvane::dispatch_command(std::move(call));
    seen().dispatched.push_back({name, handled});
    seen().headers.push_back(
        {headers.find("Origin").value_or("(none)"), headers.find("Trellis-Invoke-Key").has_value()});
    return handled;
  });
  builder.setup([](trellis::App& app) {
    if (app.invoke_key() != nullptr) seen().key = std::string(app.invoke_key()->text());
    WebKitWebContext* web_context = trellis::runtime::gtk::web_context(app);
    trellis::testing::register_open_scheme(web_context, "e2e-key", on_key_request);
    trellis::testing::register_open_scheme(web_context, "e2e-done", on_done_request);
    trellis::testing::for_each_web_view([](WebKitWebView* view) {
      g_signal_connect(view, "notify::title", G_CALLBACK(on_title), nullptr);
      // Before the page can call: the hook runs in the same turn of the loop
      // that made the windows.
      if (webview_label) {
        g_object_set_data_full(G_OBJECT(view), trellis::runtime::gtk::kLabelKey, g_strdup(webview_label->c_str()),
                               g_free);
      }
    });
    g_timeout_add_seconds(45, on_timeout, nullptr);
    return quorvane::setup_hook(app);
  });
  trellis::ShellError error = std::move(builder).run(std::move(context));
  quorvane::platform::fatal("the shell did not run: " + error.debug());
}
