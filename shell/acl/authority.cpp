/*
 * Decides which access grants apply to a call of a command key. It first checks the denials, where
 * any fitting entry refuses the call, then keeps every fitting grant. An entry fits when its
 * origin matches the call's, local for local and a compiled URL pattern for remote, and the
 * webview or window label matches one of its glob patterns. The constructor takes the manifests
 * and the table's parts and creates one empty scope cache per command scope id.
 */
#include "shell/acl/authority.hpp"

#include <utility>

namespace trellis {
namespace {

bool origin_serves(const EntryOrigin& granted, const CallOrigin& call) {
  if (std::holds_alternative<LocalOrigin>(granted)) return call.is_local();
  if (call.is_local()) return false;
  const RemoteOrigin& remote = std::get<RemoteOrigin>(granted);
  // A remote entry without a compiled pattern never serves a call.
  return remote.compiled != nullptr && remote.compiled->matches(*call.remote);
}

bool any_matches(const std::vector<GlobPattern>& patterns, std::string_view label) {
  for (const GlobPattern& pattern : patterns) {
    if (pattern.matches(label)) return true;
  }
  return false;
}

// An entry serves a call when its origin fits and a label of the caller fits
// one of its patterns.
bool serves(const AccessEntry& entry, std::string_view window, std::string_view webview, const CallOrigin& origin) {
  return origin_serves(entry.origin, origin) &&
         (any_matches(entry.webview_patterns, webview) || any_matches(entry.window_patterns, window));
}

}  // namespace

CommandAuthority::CommandAuthority(ManifestMap manifests, CommandAccessTable table)
    : manifests_(std::move(manifests)),
      allowed_(std::move(table.allowed)),
      denied_(std::move(table.denied)),
      command_scopes_(std::move(table.command_scopes)),
      global_scopes_(std::move(table.global_scopes)),
      own_manifest_flag_(table.own_manifest_flag) {
  // std::map keeps the caches in key order.
  for (const auto& [id, scope] : command_scopes_) scope_caches_.emplace(id, std::make_unique<ScopeCache>());
}

std::optional<std::vector<AccessEntry>> CommandAuthority::resolve_access(std::string_view key, std::string_view window,
                                                                         std::string_view webview,
                                                                         const CallOrigin& origin) const {
  // A denial that fits the caller outweighs every grant.
  if (const auto* refusals = denied_.find(key)) {
    for (const AccessEntry& entry : *refusals) {
      if (serves(entry, window, webview, origin)) return std::nullopt;
    }
  }
  const auto* grants = allowed_.find(key);
  if (grants == nullptr) return std::nullopt;
  std::vector<AccessEntry> kept;
  for (const AccessEntry& entry : *grants) {
    if (serves(entry, window, webview, origin)) kept.push_back(entry);
  }
  // When no grant fits, the answer is the same as for a denial, so callers cannot tell the two
  // apart.
  if (kept.empty()) return std::nullopt;
  return kept;
}

}  // namespace trellis
