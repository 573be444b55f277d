#include "shell/bridge/page_api.hpp"

#include "shell/bridge/command_request.hpp"

namespace trellis {
namespace {

// invoke(command, args) posts the arguments as JSON to the command address;
// a 200 reply resolves with its value, any other rejects with it. The key
// and the fetch in use stay inside the closure, out of the page's reach.
constexpr std::string_view kScript = R"js((function () {
  "use strict";
  if (Object.prototype.hasOwnProperty.call(window, "__QUORVANE__")) return;
  var base = "@BASE@";
  var key = "@KEY@";
  var post = window.fetch.bind(window);
  var encode = encodeURIComponent;
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  async function invoke(command, args) {
    var headers = { "Content-Type": "application/json" };
    headers["@HEADER@"] = key;
    var response = await post(base + encode(String(command)), {
      method: "POST",
      headers: headers,
      body: stringify(args === undefined ? {} : args),
    });
    var text = await response.text();
    var value = text.length ? parse(text) : null;
    if (response.status === 200) return value;
    throw value;
  }
  Object.defineProperty(window, "__QUORVANE__", {
    value: Object.freeze({ invoke: invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
)js";

void replace(std::string& text, std::string_view marker, std::string_view with) {
  std::size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), with);
}

}  // namespace

std::string page_api_script(std::string_view command_base, const InvokeKey& key) {
  std::string script(kScript);
  replace(script, "@BASE@", command_base);
  replace(script, "@KEY@", key.text());
  replace(script, "@HEADER@", kInvokeKeyHeader);
  return script;
}

}  // namespace trellis
