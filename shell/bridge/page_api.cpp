#include "shell/bridge/page_api.hpp"

#include "shell/bridge/command_request.hpp"

namespace trellis {
namespace {

// The transport's half. It runs in a script world of its own: the page
// shares the DOM with it but none of its globals, prototypes or functions,
// so nothing the page does to its own world reaches the key. Every call it
// takes is page input, whoever made it: it refuses what the shell would
// refuse before sending it (over the bound, a name or arguments text that
// is no Unicode), so no such request is ever copied out of the page's
// process. The name and the arguments travel percent-encoded in headers of
// their own, where no URL parsing can change them.
constexpr std::string_view kTransportScript = R"js((function () {
  "use strict";
  var base = "@BASE@";
  var key = "@KEY@";
  var bound = @BOUND@;
  function answer(id, kind, text) {
    window.dispatchEvent(new CustomEvent("@REPLY_EVENT@", { detail: JSON.stringify([id, kind, text]) }));
  }
  function refuse(id, text) {
    answer(id, "err", JSON.stringify(text));
  }
  // document.open() takes every listener off the window and runs this script
  // again: a call is taken by the first transport that sees it uncancelled.
  window.addEventListener("@CALL_EVENT@", function (event) {
    var detail = event.detail;
    if (typeof detail !== "string") return;
    var call;
    try {
      call = JSON.parse(detail);
    } catch (e) {
      return;
    }
    if (!Array.isArray(call) || call.length !== 3 || typeof call[0] !== "number" ||
        typeof call[1] !== "string" || typeof call[2] !== "string" || event.defaultPrevented) return;
    event.preventDefault();
    var id = call[0];
    if (call[1].length > bound || call[2].length > bound) return refuse(id, "@TOO_LARGE@");
    var command, args;
    try {
      command = encodeURIComponent(call[1]);
    } catch (e) {
      return refuse(id, "invalid command name");
    }
    try {
      args = encodeURIComponent(call[2]);
    } catch (e) {
      return refuse(id, "invalid command arguments: not UTF-8");
    }
    if (command.length > bound || args.length > bound) return refuse(id, "@TOO_LARGE@");
    var headers = {};
    headers["@KEY_HEADER@"] = key;
    headers["@COMMAND_HEADER@"] = command;
    headers["@ARGS_HEADER@"] = args;
    fetch(base, { method: "POST", headers: headers }).then(function (response) {
      return response.text().then(function (body) {
        answer(id, response.status === 200 ? "ok" : "err", body);
      });
    }).catch(function (e) {
      answer(id, "failed", String(e && e.message));
    });
  });
})();
)js";

// The page's half: invoke(command, args) hands the call to the transport and
// resolves with the reply's value, or rejects with it. It holds nothing
// secret. What it uses is taken at document start, so replacing those
// globals later does not break a page's calls; whatever a page does to its
// own world can at worst break or fool its own calls.
constexpr std::string_view kPageScript = R"js((function () {
  "use strict";
  var name = "@GLOBAL@";
  if (Object.prototype.hasOwnProperty.call(window, name)) return;
  var bind = Function.prototype.bind;
  var call = Function.prototype.call;
  var uncurry = function (f) { return bind.call(call, f); };
  var dispatch = uncurry(EventTarget.prototype.dispatchEvent);
  var listen = uncurry(EventTarget.prototype.addEventListener);
  var Custom = CustomEvent;
  var Pending = Promise;
  var NoReply = TypeError;
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var toText = String;
  var target = window;
  var waiting = Object.create(null);
  var next = 0;
  function onReply(event) {
    var detail = event.detail;
    if (typeof detail !== "string") return;
    var reply;
    try {
      reply = parse(detail);
    } catch (e) {
      return;
    }
    if (reply === null || typeof reply !== "object") return;
    var id = reply[0];
    var pending = waiting[id];
    if (pending === undefined) return;
    delete waiting[id];
    var kind = reply[1];
    var text = toText(reply[2]);
    if (kind === "failed") {
      pending.reject(new NoReply(text));
      return;
    }
    var value;
    try {
      value = text.length ? parse(text) : null;
    } catch (e) {
      pending.reject(e);
      return;
    }
    if (kind === "ok") pending.resolve(value);
    else pending.reject(value);
  }
  function invoke(command, args) {
    return new Pending(function (resolve, reject) {
      var id = ++next;
      var json = stringify(args === undefined ? {} : args);
      var detail = stringify([id, toText(command), json === undefined ? "" : json]);
      waiting[id] = { __proto__: null, resolve: resolve, reject: reject };
      var init = { __proto__: null, cancelable: true, detail: detail };
      // Listening again costs nothing, and brings the listener back after a
      // document.open(), which takes every listener off the window.
      listen(target, "@REPLY_EVENT@", onReply);
      // The transport takes a call by cancelling its event; one nobody took
      // would wait for ever.
      if (dispatch(target, new Custom("@CALL_EVENT@", init)) && waiting[id] !== undefined) {
        delete waiting[id];
        reject(new NoReply("no transport for the page API in this frame"));
      }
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
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + with.size())) {
    text.replace(at, marker.size(), with);
  }
}

void replace_events(std::string& script) {
  replace(script, "@CALL_EVENT@", kPageApiCallEvent);
  replace(script, "@REPLY_EVENT@", kPageApiReplyEvent);
}

}  // namespace

std::string page_api_transport_script(std::string_view command_base, const InvokeKey& key) {
  std::string script(kTransportScript);
  replace_events(script);
  replace(script, "@BASE@", command_base);
  replace(script, "@KEY@", key.text());
  replace(script, "@BOUND@", std::to_string(kMaxArgumentsSize));
  replace(script, "@TOO_LARGE@", kRequestTooLarge);
  replace(script, "@KEY_HEADER@", kInvokeKeyHeader);
  replace(script, "@COMMAND_HEADER@", kInvokeCommandHeader);
  replace(script, "@ARGS_HEADER@", kInvokeArgumentsHeader);
  return script;
}

std::string page_api_script() {
  std::string script(kPageScript);
  replace_events(script);
  replace(script, "@GLOBAL@", kPageApiGlobal);
  return script;
}

}  // namespace trellis
