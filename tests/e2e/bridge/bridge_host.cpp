// The test host: the real shell, gate and dispatch_command around one window
// "main" that loads the page given on the command line. Test pages come from
// a folder, served as the application's assets. When the page writes a title
// "DONE <percent-encoded JSON>", the host prints one JSON line: its results, the
// names that reached dispatch_command with whether it handled them, and the
// invoke key (so the test can check that no notice shows it), then ends.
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

void on_title(GObject* view, GParamSpec*, gpointer) {
  const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(view));
  if (title == nullptr || std::string_view(title).rfind("DONE ", 0) != 0) return;
  // The title carries the results percent-encoded: a title's blanks collapse.
  char* decoded = g_uri_unescape_string(title + 5, nullptr);
  nlohmann::json page = nlohmann::json::parse(decoded != nullptr ? decoded : "", nullptr, false);
  g_free(decoded);
  nlohmann::json out{{"page", page},
                     {"dispatched", seen().dispatched},
                     {"key", seen().key}};
  std::string line = out.dump() + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  platform::exit_now(0);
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
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at != nullptr; at = at->next) watch_views(GTK_WIDGET(at->data));
    g_list_free(windows);
    g_timeout_add_seconds(45, on_timeout, nullptr);
    return quorvane::setup_hook(app);
  });
  trellis::ShellError error = std::move(builder).run(std::move(context));
  platform::fatal("the shell did not run: " + error.debug());
}
