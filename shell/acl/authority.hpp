#pragma once
// The command access table and the authority the access gate consults.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/acl/access_entry.hpp"
#include "shell/acl/manifest.hpp"
#include "shell/text/ordered_map.hpp"
#include "shell/text/url.hpp"

namespace trellis {

struct ScopeRecord {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
  friend bool operator==(const ScopeRecord&, const ScopeRecord&) = default;
};

using AccessMap = OrderedTextMap<std::vector<AccessEntry>>;

struct CommandAccessTable {
  AccessMap allowed;
  AccessMap denied;
  std::map<std::uint64_t, ScopeRecord> command_scopes;
  OrderedTextMap<ScopeRecord> global_scopes;
  bool own_manifest_flag = false;
};

// Scope values resolved for a command, filled on first use.
struct ScopeCache {
  std::mutex lock;
  std::optional<std::vector<nlohmann::json>> values;
};

// Where a call comes from: a local page, or a remote one with its address.
struct CallOrigin {
  std::optional<Url> remote;  // empty: local
  static CallOrigin local() { return CallOrigin{}; }
  bool is_local() const noexcept { return !remote.has_value(); }
};

class CommandAuthority {
 public:
  CommandAuthority() = default;
  // Takes both over whole; cannot fail but for memory.
  CommandAuthority(ManifestMap manifests, CommandAccessTable table);

  // The entries that serve a call of `key` from `window` / `webview` at
  // `origin`, copies in stored order; nothing when none does, or when a
  // denied entry for `key` serves the call. An entry serves a call when its
  // origin fits (a local entry only a local call, a remote one only a remote
  // call whose address matches its pattern) and one of its webview patterns
  // matches `webview` or one of its window patterns matches `window`.
  std::optional<std::vector<AccessEntry>> resolve_access(std::string_view key, std::string_view window,
                                                         std::string_view webview, const CallOrigin& origin) const;

  const ManifestMap& manifests() const noexcept { return manifests_; }
  const AccessMap& allowed() const noexcept { return allowed_; }
  const AccessMap& denied() const noexcept { return denied_; }
  const std::map<std::uint64_t, ScopeRecord>& command_scopes() const noexcept { return command_scopes_; }
  const OrderedTextMap<ScopeRecord>& global_scopes() const noexcept { return global_scopes_; }
  const std::map<std::uint64_t, std::unique_ptr<ScopeCache>>& scope_caches() const noexcept { return scope_caches_; }
  const ScopeCache& global_scope_cache() const noexcept { return *global_scope_cache_; }
  bool own_manifest_flag() const noexcept { return own_manifest_flag_; }

 private:
  ManifestMap manifests_;
  AccessMap allowed_;
  AccessMap denied_;
  std::map<std::uint64_t, ScopeRecord> command_scopes_;
  OrderedTextMap<ScopeRecord> global_scopes_;
  std::map<std::uint64_t, std::unique_ptr<ScopeCache>> scope_caches_;
  std::unique_ptr<ScopeCache> global_scope_cache_ = std::make_unique<ScopeCache>();
  bool own_manifest_flag_ = false;
};

}  // namespace trellis
