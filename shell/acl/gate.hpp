#pragma once
// The access gate: whether a page's call may run, and with which entries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/acl/access_entry.hpp"
#include "shell/acl/authority.hpp"
#include "shell/module_command.hpp"
#include "shell/shell_name.hpp"

namespace trellis {

struct GateDecision {
  bool admitted = false;
  std::optional<std::vector<AccessEntry>> entries;  // the lookup's result
};

// `origin` is null for a call of no known origin (the engine reported none,
// or nothing that parses): no entry can serve it, so it passes only what
// needs no entry at all, the channel-fetch command. The caller holds the
// authority's lock.
GateDecision decide_access(const CommandAuthority& authority, std::string_view command, std::string_view window_label,
                           std::string_view webview_label, const CallOrigin* origin);

// "Command {} not allowed by ACL", the full name in the braces.
std::string refusal_text(std::string_view command);

}  // namespace trellis
