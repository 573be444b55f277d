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
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/app_context.hpp"
#include "config/parts.hpp"
#include "platform/fatal.hpp"
#include "shell/app.hpp"
#include "shell/assets/asset_provider.hpp"
#include "shell/builder.hpp"
#include "shell/runtime/gtk/gtk_state.hpp"
#include "src/dispatch_command.hpp"
#include "src/setup_hook.hpp"
#include "tests/support/window_address_from_text.hpp"

namespace {

namespace fs = std::filesystem;

class FolderAssets final : public trellis::AssetProvider {
 public:
  explicit FolderAssets(fs::path root) : root_(std::move(root)) {}
  void prepare_assets(trellis::App&) override {}
  std::optional<std::vector<std::uint8_t>> load_asset(std::string_view key) const override {
    if (key.find("..") != std::string_view::npos) return std::nullopt;
    std::ifstream in(root_ / std::string(key.substr(key.starts_with('/') ? 1 : 0)), std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<trellis::AssetEntry> asset_entries() const override { return {}; }
  std::vector<trellis::CspHashItem> csp_hashes_for(std::string_view) const override { return {}; }

 private:
  fs::path root_;
};

struct Seen {
  nlohmann::json dispatched = nlohmann::json::array();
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
                     {"key", seen().key}};
  std::string line = out.dump() + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  platform::exit_now(0);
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
  const std::string& key = seen().key;
  GInputStream* stream = g_memory_input_stream_new_from_data(g_strndup(key.data(), key.size()),
                                                             static_cast<gssize>(key.size()), g_free);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(key.size()));
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

gboolean on_timeout(gpointer) {
  std::fputs("{\"timeout\":true}\n", stdout);
  std::fflush(stdout);
  platform::exit_now(3);
}

void watch_views(GtkWidget* widget) {
  if (WEBKIT_IS_WEB_VIEW(widget)) {
    g_signal_connect(widget, "notify::title", G_CALLBACK(on_title), nullptr);
    return;
  }
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* at = children; at != nullptr; at = at->next) watch_views(GTK_WIDGET(at->data));
    g_list_free(children);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fputs("usage: bridge_e2e_host <pages folder> <start address> [window label]\n", stderr);
    return 2;
  }
  trellis::AppContext context = quorvane::build_app_context(quorvane::assemble_asset_table());
  trellis::WindowSettings& window = context.config.app_settings.windows.at(0);
  window.url = trellis::testing::window_address_from_text(argv[2]);
  window.center = false;
  if (argc == 4) window.label = argv[3];
  context.assets = std::make_unique<FolderAssets>(argv[1]);

  trellis::Builder builder;
  builder.invoke_handler([](trellis::CommandInvocation call) {
    std::string name = call.message.command;
    bool handled = quorvane::dispatch_command(std::move(call));
    seen().dispatched.push_back({name, handled});
    return handled;
  });
  builder.setup([](trellis::App& app) {
    if (app.invoke_key() != nullptr) seen().key = std::string(app.invoke_key()->text());
    WebKitWebContext* web_context = trellis::runtime::gtk::web_context(app);
    webkit_web_context_register_uri_scheme(web_context, "e2e-key", on_key_request, nullptr, nullptr);
    webkit_web_context_register_uri_scheme(web_context, "e2e-done", on_done_request, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "e2e-key");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "e2e-done");
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at != nullptr; at = at->next) watch_views(GTK_WIDGET(at->data));
    g_list_free(windows);
    g_timeout_add_seconds(45, on_timeout, nullptr);
    return quorvane::setup_hook(app);
  });
  trellis::ShellError error = std::move(builder).run(std::move(context));
  platform::fatal("the shell did not run: " + error.debug());
}
