// The command transport on WebKitGTK: the page API's transport, in a script
// world of its own, posts each call to the shell's own command scheme, its
// name and arguments in headers. The calling page's origin is the request's
// "Origin" header, which WebKit sets and page script cannot; the calling web
// view is the request's. The reply's CORS header only lets the page read it:
// whether the call runs is the gate's decision, made before anything runs.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fatal.hpp"
#include "shell/bridge/call_router.hpp"
#include "shell/bridge/command_request.hpp"
#include "shell/bridge/page_api.hpp"
#include "shell/runtime/backend.hpp"
#include "shell/runtime/gtk/web_context_gtk.hpp"
#include "shell/runtime/runtime_host.hpp"

namespace trellis::runtime::gtk {
namespace {

// The script world the page API's transport runs in, apart from the page's.
constexpr const char* kTransportWorld = "trellis-transport";

// Owns one WebKit request until it is finished; a request nobody answered
// is finished with an error when the last hold goes, so none is left open.
class PendingRequest {
 public:
  explicit PendingRequest(WebKitURISchemeRequest* request)
      : request_(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request))) {}
  PendingRequest(const PendingRequest&) = delete;
  PendingRequest& operator=(const PendingRequest&) = delete;
  ~PendingRequest() {
    if (!finished_) fail();
    g_object_unref(request_);
  }

  void fail() {
    finished_ = true;
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "request refused");
    webkit_uri_scheme_request_finish_error(request_, error);
    g_error_free(error);
  }

  void answer(const CommandReply& reply, const std::optional<std::string>& origin) {
    if (finished_) return;
    finished_ = true;
    std::string body = reply.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    gsize size = body.size();
    GInputStream* stream =
        g_memory_input_stream_new_from_data(g_strndup(body.data(), size), static_cast<gssize>(size), g_free);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    webkit_uri_scheme_response_set_status(response, reply.success ? 200 : 400, reply.success ? "OK" : "Error");
    webkit_uri_scheme_response_set_content_type(response, "application/json");
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin ? origin->c_str() : "*");
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request_, response);
    g_object_unref(response);
    g_object_unref(stream);
  }

 private:
  WebKitURISchemeRequest* request_;
  bool finished_ = false;
};

// Calls `visit` with the name and value of each of `headers`, in the
// engine's order; the texts stay the engine's.
template <class Visit>
void each_header(SoupMessageHeaders* headers, Visit&& visit) {
  SoupMessageHeadersIter at;
  const char* name = nullptr;
  const char* value = nullptr;
  soup_message_headers_iter_init(&at, headers);
  while (soup_message_headers_iter_next(&at, &name, &value)) visit(name, value);
}

// The request's headers as views into the engine's own; nothing is copied
// before the request is known to be a call.
std::vector<RawHeader> headers_of(SoupMessageHeaders* headers) {
  std::vector<RawHeader> out;
  if (headers != nullptr)
    each_header(headers, [&out](const char* name, const char* value) { out.emplace_back(name, value); });
  return out;
}

// The request's headers as the call's handler may read them: the engine's
// own, held for as long as the call lives, read only when asked.
class SoupHeaders final : public RequestHeaders::Source {
 public:
  explicit SoupHeaders(SoupMessageHeaders* headers) : headers_(soup_message_headers_ref(headers)) {}
  SoupHeaders(const SoupHeaders&) = delete;
  SoupHeaders& operator=(const SoupHeaders&) = delete;
  ~SoupHeaders() override { soup_message_headers_unref(headers_); }

  void each(const RequestHeaders::Visit& visit) const override { each_header(headers_, visit); }

 private:
  SoupMessageHeaders* headers_;
};

std::string_view text_or_empty(const char* text) {
  return text != nullptr ? std::string_view(text) : std::string_view{};
}

std::string label_of(gpointer object) {
  if (object == nullptr) return {};
  const char* label = static_cast<const char*>(g_object_get_data(G_OBJECT(object), kLabelKey));
  return label != nullptr ? label : "";
}

// The calling web view and the window that really holds it.
WebviewRef caller_of(WebKitURISchemeRequest* request) {
  WebviewRef ref;
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  if (view == nullptr) return ref;
  ref.webview_label = label_of(view);
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  if (top != nullptr && gtk_widget_is_toplevel(top)) ref.window_label = label_of(top);
  return ref;
}

// Never reads the request's body: a call travels in the address and
// headers alone, and this engine cannot hand some bodies over at all (a Blob
// or a FormData file makes webkit_uri_scheme_request_get_http_body crash).
void on_command_request(WebKitURISchemeRequest* request, gpointer data) {
  RuntimeHost& host = *static_cast<RuntimeHost*>(data);
  auto pending = std::make_shared<PendingRequest>(request);

  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const std::vector<RawHeader> raw_headers = headers_of(headers);
  const RawCommandRequest raw{
      text_or_empty(webkit_uri_scheme_request_get_http_method(request)),
      text_or_empty(webkit_uri_scheme_request_get_uri(request)),
      raw_headers,
  };
  const InvokeKey* own_key = host.invoke_key();
  ParsedCommandRequest parsed =
      own_key != nullptr ? parse_command_request(raw, command_base(), *own_key) : ParsedCommandRequest{};
  const char* origin = headers != nullptr ? soup_message_headers_get_one(headers, "Origin") : nullptr;
  std::optional<std::string> origin_text = origin != nullptr ? std::optional<std::string>(origin) : std::nullopt;

  switch (parsed.kind) {
    case ParsedCommandRequest::Kind::Drop:
      quorvane::platform::write_stderr(dropped_request_notice(parsed.dropped));
      pending->fail();
      return;
    case ParsedCommandRequest::Kind::Reject: pending->answer(CommandReply::error(parsed.error), origin_text); return;
    case ParsedCommandRequest::Kind::Call: break;
  }

  IncomingCall call;
  call.webview = caller_of(request);
  call.command = std::move(parsed.command);
  call.arguments = std::move(parsed.arguments);
  call.origin = origin_text;
  if (headers != nullptr) call.headers = RequestHeaders(std::make_shared<const SoupHeaders>(headers));
  host.call(std::move(call), [pending, origin_text](CommandReply reply) { pending->answer(reply, origin_text); });
}

}  // namespace

const std::string& command_base() {
  static const std::string base = std::string(kCommandScheme) + "://localhost/";
  return base;
}

void register_command_scheme(WebKitWebContext* context, RuntimeHost& host) {
  webkit_web_context_register_uri_scheme(context, kCommandScheme, on_command_request, &host, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kCommandScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kCommandScheme);
}

void install_page_api(WebKitWebView* view, const RuntimeHost& host) {
  const InvokeKey* key = host.invoke_key();
  if (key == nullptr) return;
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  // The transport, with the key, in a script world of its own; the page's
  // world gets only invoke, which hands each call over through the DOM.
  std::string transport = page_api_transport_script(command_base(), *key);
  WebKitUserScript* script =
      webkit_user_script_new_for_world(transport.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kTransportWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  std::string page = page_api_script();
  script = webkit_user_script_new(page.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace trellis::runtime::gtk
