#pragma once
// One call from a page, as a handler receives it.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/acl/access_entry.hpp"
#include "shell/bridge/managed_state.hpp"
#include "shell/bridge/reply.hpp"
#include "shell/bridge/request_headers.hpp"
#include "shell/bridge/responder.hpp"

namespace trellis {

class BridgeHost;

// The calling web view: the application that owns it, its label and the
// label of the window that holds it.
struct WebviewRef {
  BridgeHost* host = nullptr;
  std::string window_label;
  std::string webview_label;
};

struct InvokeMessage {
  WebviewRef webview;
  ManagedState* state = nullptr;
  std::string command;  // exactly as the page sent it
  nlohmann::json arguments;
  RequestHeaders headers;
};

struct CommandInvocation {
  InvokeMessage message;
  CommandResponder responder;
  std::optional<std::vector<AccessEntry>> access_entries;
};

// Takes a call by value; true when it handled it (and replied).
using InvokeHandler = std::function<bool(CommandInvocation)>;

}  // namespace trellis
