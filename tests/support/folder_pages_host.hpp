#pragma once
// What the bridge's end-to-end host and its round-trip benchmark share: the
// program's own context with its main window on a page of a folder of test
// pages, served as the application's assets, and the small GTK helpers both
// use around the shell's web view.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/app_context.hpp"
#include "config/parts.hpp"
#include "shell/app_context.hpp"
#include "shell/assets/asset_provider.hpp"
#include "tests/support/window_address_from_text.hpp"

namespace trellis::testing {

// Assets read from a folder; nothing outside it.
class FolderAssets final : public AssetProvider {
 public:
  explicit FolderAssets(std::filesystem::path root) : root_(std::move(root)) {}
  void prepare_assets(App&) override {}
  std::optional<std::vector<std::uint8_t>> load_asset(std::string_view key) const override {
    if (key.find("..") != std::string_view::npos) return std::nullopt;
    std::ifstream in(root_ / std::string(key.substr(key.starts_with('/') ? 1 : 0)), std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<AssetEntry> asset_entries() const override { return {}; }
  std::vector<CspHashItem> csp_hashes_for(std::string_view) const override { return {}; }

 private:
  std::filesystem::path root_;
};

// The program's context, its main window loading `start_address` with the
// pages of `pages` as the assets.
inline AppContext folder_pages_context(const std::filesystem::path& pages, std::string_view start_address) {
  AppContext context = quorvane::build_app_context(quorvane::assemble_asset_table());
  context.config.app_settings.windows.at(0).url = window_address_from_text(start_address);
  context.assets = std::make_unique<FolderAssets>(pages);
  return context;
}

// A scheme of the test's own that pages of any origin may fetch from.
inline void register_open_scheme(WebKitWebContext* web_context, const char* scheme,
                                 WebKitURISchemeRequestCallback on_request) {
  webkit_web_context_register_uri_scheme(web_context, scheme, on_request, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(webkit_web_context_get_security_manager(web_context),
                                                              scheme);
}

// Answers a request to such a scheme with `body`, readable by any origin.
inline void reply_open(WebKitURISchemeRequest* request, std::string_view body, const char* content_type) {
  GInputStream* stream = g_memory_input_stream_new_from_data(g_strndup(body.data(), body.size()),
                                                             static_cast<gssize>(body.size()), g_free);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  if (content_type != nullptr) webkit_uri_scheme_response_set_content_type(response, content_type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// Calls `visit` with every web view inside the open top-level windows.
template <class Visit>
void for_each_web_view(Visit&& visit) {
  auto walk = [&visit](auto&& self, GtkWidget* widget) -> void {
    if (WEBKIT_IS_WEB_VIEW(widget)) {
      visit(WEBKIT_WEB_VIEW(widget));
      return;
    }
    if (!GTK_IS_CONTAINER(widget)) return;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* at = children; at != nullptr; at = at->next) self(self, GTK_WIDGET(at->data));
    g_list_free(children);
  };
  GList* windows = gtk_window_list_toplevels();
  for (GList* at = windows; at != nullptr; at = at->next) walk(walk, GTK_WIDGET(at->data));
  g_list_free(windows);
}

}  // namespace trellis::testing
