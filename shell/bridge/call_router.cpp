/*
 * Routes one call. The origin is classified and the access gate is consulted under the host's
 * authority lock. Then the arguments are parsed and the call goes to a module for plugin-prefixed
 * names, or else to the invoke handler. One shared ReplySlot is made first: the responder inside
 * the invocation holds it, and this function keeps it, so every early exit replies through that
 * same slot.
 */
#include "shell/bridge/call_router.hpp"

#include <memory>
#include <mutex>

#include "shell/acl/gate.hpp"
#include "shell/bridge/arguments.hpp"
#include "shell/bridge/bridge_host.hpp"

namespace trellis {

std::string command_not_found_text(std::string_view command) {
  std::string text = "Command ";
  text.append(command).append(" not found");
  return text;
}

std::string module_not_found_text(std::string_view module) {
  std::string text = "plugin ";
  text.append(module).append(" not found");
  return text;
}

void route_call(BridgeHost& host, const OriginClassifier& origins, IncomingCall call, ReplyFunction reply) {
  // The shell's own hold on the slot: it answers whatever no handler did.
  auto slot = std::make_shared<ReplySlot>(std::move(reply));

  const std::shared_ptr<const CallOrigin> origin = origins.classify(call.origin);
  GateDecision decision;
  {
    // The lock is held only for the decision and is released before parsing and dispatch.
    std::lock_guard hold(host.authority_lock());
    decision = decide_access(host.authority(), call.command, call.webview.window_label, call.webview.webview_label,
                             origin.get());
  }
  if (!decision.admitted) {
    // A refused call's arguments are never parsed.
    slot->reply(CommandReply::error(refusal_text(call.command)));
    return;
  }

  auto parsed = parse_arguments(call.arguments);
  if (!parsed) {
    slot->reply(CommandReply::error(std::move(parsed).error()));
    return;
  }
  nlohmann::json arguments = std::move(parsed).value();

  // A copy is kept because call.command is moved into the message next. The copy serves the module
  // split and the not-found text.
  const std::string command = call.command;
  CommandInvocation invocation{
      InvokeMessage{std::move(call.webview), &host.state(), std::move(call.command), std::move(arguments),
                    std::move(call.headers)},
      CommandResponder(slot),
      std::move(decision.entries),
  };

  // For a name of the form "plugin:<module>|<command>", "plugin:fs|read" gives module "fs" and
  // command "read". A name with no bar gives an empty command.
  std::string_view name = command;
  if (name.starts_with(kPluginPrefix)) {
    name.remove_prefix(kPluginPrefix.size());
    const std::size_t bar = name.find('|');
    std::string_view module_name = name.substr(0, bar);
    std::string_view module_command = bar == std::string_view::npos ? std::string_view{} : name.substr(bar + 1);
    // On NoModule or NoCommand the invocation was not taken, so the shell answers here through its
    // own hold on the slot.
    switch (host.call_module(module_name, module_command, invocation)) {
      case ModuleCall::NoModule: slot->reply(CommandReply::error(module_not_found_text(module_name))); return;
      case ModuleCall::NoCommand: slot->reply(CommandReply::error(command_not_found_text(module_command))); return;
      case ModuleCall::Taken: return;
    }
    return;
  }

  // A false return is answered with the not-found text, built from the saved copy of the name.
  if (!host.invoke_handler()(std::move(invocation))) {
    slot->reply(CommandReply::error(command_not_found_text(command)));
  }
}

}  // namespace trellis
