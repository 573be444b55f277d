#include "shell/bridge/page_api.hpp"

#include "shell/bridge/command_request.hpp"

namespace trellis {
namespace {

// invoke(command, args) posts a call to the command address, its arguments'
// JSON percent-encoded in a header; a 200 reply resolves with its value, any
// other rejects with it.
//
// The key must stay out of the page's reach, and the page owns every global
// and prototype. So everything invoke uses is taken at document start,
// before any page script runs, and called through bound functions; the key
// lives only in this closure and in null-prototype records handed straight
// to fetch, which reads every member of its init and of a headers record
// through the prototype chain. It is never written into the source of a
// function the page can print.
constexpr std::string_view kScript = R"js((function () {
  "use strict";
  var name = "@GLOBAL@";
  if (Object.prototype.hasOwnProperty.call(window, name)) return;
  var bind = Function.prototype.bind;
  var call = Function.prototype.call;
  var uncurry = function (f) { return bind.call(call, f); };
  var post = bind.call(window.fetch, window);
  var then = uncurry(Promise.prototype.then);
  var text = uncurry(Response.prototype.text);
  var status = uncurry(Object.getOwnPropertyDescriptor(Response.prototype, "status").get);
  var Pending = Promise;
  var encode = encodeURIComponent;
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var toText = String;
  var base = "@BASE@";
  var key = "@KEY@";
  function invoke(command, args) {
    return new Pending(function (resolve, reject) {
      var address = base + encode(toText(command));
      var json = stringify(args === undefined ? {} : args);
      var headers = { __proto__: null, "@KEY_HEADER@": key, "@ARGS_HEADER@": encode(json === undefined ? "" : json) };
      then(post(address, { __proto__: null, method: "POST", headers: headers }), function (response) {
        var code = status(response);
        then(text(response), function (body) {
          var value;
          try {
            value = body.length ? parse(body) : null;
          } catch (e) {
            reject(e);
            return;
          }
          if (code === 200) resolve(value);
          else reject(value);
        }, reject);
      }, reject);
    });
  }
  Object.defineProperty(window, name, {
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
  replace(script, "@GLOBAL@", kPageApiGlobal);
  replace(script, "@BASE@", command_base);
  replace(script, "@KEY@", key.text());
  replace(script, "@KEY_HEADER@", kInvokeKeyHeader);
  replace(script, "@ARGS_HEADER@", kInvokeArgumentsHeader);
  return script;
}

}  // namespace trellis
