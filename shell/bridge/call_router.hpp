#pragma once
// The road of one call after its transport has accepted it: the access
// gate, then a built-in module or the invoke handler, and the shell's own
// replies for a refused call or one nobody takes. Every call routed here is
// answered exactly once.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/acl/origin_classifier.hpp"
#include "shell/bridge/invocation.hpp"
#include "shell/bridge/reply.hpp"

namespace trellis {

class BridgeHost;

struct IncomingCall {
  WebviewRef webview;
  std::string command;
  // The arguments' JSON text as the page sent it ("" for none); parsed only
  // once the gate has admitted the call.
  std::string arguments;
  RequestHeaders headers;
  // The calling page's address as the engine reported it; none when it
  // reported nothing.
  std::optional<std::string> origin;
};

// `origins` classifies the call's origin for the gate.
void route_call(BridgeHost& host, const OriginClassifier& origins, IncomingCall call, ReplyFunction reply);

// "Command {} not found" / "plugin {} not found".
std::string command_not_found_text(std::string_view command);
std::string module_not_found_text(std::string_view module);

}  // namespace trellis
