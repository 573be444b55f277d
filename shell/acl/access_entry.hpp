#pragma once
// One grant of the access table.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shell/acl/glob_pattern.hpp"
#include "shell/acl/url_pattern.hpp"

namespace trellis {

struct LocalOrigin {
  friend bool operator==(LocalOrigin, LocalOrigin) = default;
};
// A remote grant: the calling page's address must match `pattern`.
struct RemoteOrigin {
  std::string pattern;                         // the pattern's text
  std::shared_ptr<const UrlPattern> compiled;  // shared by every copy of the entry
  friend bool operator==(const RemoteOrigin& a, const RemoteOrigin& b) { return a.pattern == b.pattern; }
};
using EntryOrigin = std::variant<LocalOrigin, RemoteOrigin>;

struct AccessEntry {
  std::optional<std::uint64_t> scope_id;
  std::vector<GlobPattern> window_patterns;
  std::vector<GlobPattern> webview_patterns;
  EntryOrigin origin = LocalOrigin{};
  friend bool operator==(const AccessEntry&, const AccessEntry&) = default;
};

}  // namespace trellis
