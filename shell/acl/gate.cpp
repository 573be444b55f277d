/*
 * Decides whether a page's call may run. Plugin-prefixed commands need a serving entry, or must be
 * the channel-fetch command; other commands also pass from a local page while the own-manifest
 * flag is unset.
 */
#include "shell/acl/gate.hpp"

namespace trellis {

GateDecision decide_access(const CommandAuthority& authority, std::string_view command, std::string_view window_label,
                           std::string_view webview_label, const CallOrigin* origin) {
  GateDecision decision;
  if (origin != nullptr) decision.entries = authority.resolve_access(command, window_label, webview_label, *origin);
  // An empty entry list counts as no grant, the same as no result at all.
  const bool found = decision.entries.has_value() && !decision.entries->empty();
  if (command.starts_with(kPluginPrefix)) {
    decision.admitted = found || command == kChannelFetchCommand;
  } else {
    const bool local = origin != nullptr && origin->is_local();
    decision.admitted = (local && !authority.own_manifest_flag()) || found;
  }
  return decision;
}

std::string refusal_text(std::string_view command) {
  std::string text = "Command ";
  text.append(command).append(" not allowed by ACL");
  return text;
}

}  // namespace trellis
