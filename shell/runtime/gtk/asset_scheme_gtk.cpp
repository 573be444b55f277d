// The asset protocol: serves the embedded assets under the shell's own
// scheme, at "trellis://localhost". Which asset a path names is decided by
// serve_asset(); this file only carries requests and answers.
#include <gio/gio.h>
#include <glib.h>
#include <webkit2/webkit2.h>

#include <string_view>

#include "shell/assets/asset_request.hpp"
#include "shell/runtime/backend.hpp"
#include "shell/runtime/gtk/web_context_gtk.hpp"
#include "shell/runtime/runtime_host.hpp"

namespace trellis::runtime::gtk {
namespace {

void finish(WebKitURISchemeRequest* request, int status, const char* reason, GBytes* body, const char* type) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
  webkit_uri_scheme_response_set_content_type(response, type);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void not_found(WebKitURISchemeRequest* request) {
  GBytes* empty = g_bytes_new_static("", 0);
  finish(request, 404, "Not Found", empty, "text/plain");
  g_bytes_unref(empty);
}

// Only the shell's own origin is served: host "localhost", no port, no
// credentials. Only the origin part is read, so a path that cannot be
// decoded is still ours (and gets the placeholder page).
bool is_own_origin(const char* uri) {
  static const UrlOrigin own = Url::parse_origin(asset_origin()).value();
  const auto origin = Url::parse_origin(uri);
  return origin && origin.value() == own;
}

void handle_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* host = static_cast<const RuntimeHost*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (uri == nullptr || !is_own_origin(uri)) {
    not_found(request);
    return;
  }
  std::optional<ServedAsset> served = serve_asset(host->assets(), path != nullptr ? path : "");
  if (!served) {
    not_found(request);
    return;
  }
  GBytes* body = g_bytes_new(served->bytes.data(), served->bytes.size());
  const std::string type(served->content_type);
  finish(request, 200, "OK", body, type.c_str());
  g_bytes_unref(body);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, RuntimeHost& host) {
  // Secure, so its pages are secure contexts like those of an https origin;
  // local, so pages of other origins cannot load or open it.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAssetScheme);
  webkit_security_manager_register_uri_scheme_as_local(security, kAssetScheme);
  webkit_web_context_register_uri_scheme(context, kAssetScheme, handle_request, &host, nullptr);
}

}  // namespace trellis::runtime::gtk
