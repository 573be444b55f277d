// The asset protocol: serves the embedded assets under the shell's own scheme.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "shell/app.hpp"
#include "shell/runtime/gtk/gtk_state.hpp"

namespace trellis::runtime::gtk {
namespace {

const char* mime_type_of(std::string_view path) {
  if (path.ends_with(".html") || path.ends_with(".htm")) return "text/html";
  if (path.ends_with(".js")) return "text/javascript";
  if (path.ends_with(".css")) return "text/css";
  if (path.ends_with(".json")) return "application/json";
  if (path.ends_with(".svg")) return "image/svg+xml";
  if (path.ends_with(".png")) return "image/png";
  return "application/octet-stream";
}

void on_asset_request(WebKitURISchemeRequest* request, gpointer data) {
  const App& app = *static_cast<const App*>(data);
  std::string key = webkit_uri_scheme_request_get_path(request) != nullptr ? webkit_uri_scheme_request_get_path(request) : "";
  if (key.empty() || key == "/") key = "/index.html";
  auto bytes = app.assets().load_asset(key);
  if (!bytes) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "asset not found: %s", key.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  gsize size = bytes->size();
  GInputStream* stream = g_memory_input_stream_new_from_data(g_memdup2(bytes->data(), size), static_cast<gssize>(size), g_free);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(size), mime_type_of(key));
  g_object_unref(stream);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, App& app) {
  webkit_web_context_register_uri_scheme(context, kAssetScheme, on_asset_request, &app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAssetScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAssetScheme);
}

}  // namespace trellis::runtime::gtk
