#include "shell/acl/authority.hpp"

namespace trellis {

CommandAuthority::CommandAuthority(ManifestMap manifests, CommandAccessTable table)
    : manifests_(std::move(manifests)),
      allowed_(std::move(table.allowed)),
      denied_(std::move(table.denied)),
      command_scopes_(std::move(table.command_scopes)),
      global_scopes_(std::move(table.global_scopes)),
      own_manifest_flag_(table.own_manifest_flag) {
  for (const auto& [id, scope] : command_scopes_) scope_caches_.emplace(id, std::make_unique<ScopeCache>());
}

std::optional<std::vector<AccessEntry>> CommandAuthority::resolve_access(std::string_view, std::string_view,
                                                                         std::string_view, const CallOrigin&) const {
  return std::nullopt;
}

}  // namespace trellis
