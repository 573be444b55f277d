#include <string>
#include <vector>

#include "config/manifests/resolve_grants.hpp"
#include "config/parts.hpp"
#include "platform/panic.hpp"

namespace quorvane {
namespace {

// A grant to the window "main", for local pages, without scope. Each entry
// compiles its own pattern.
trellis::AccessEntry main_window_grant() {
  trellis::AccessEntry entry;
  entry.window_patterns.reserve(1);
  entry.window_patterns.push_back(quorvane::platform::unwrap(trellis::GlobPattern::compile("main")));
  entry.origin = trellis::LocalOrigin{};
  return entry;
}

}  // namespace

trellis::CommandAccessTable build_access_table(const trellis::ManifestMap& manifests) {
  trellis::CommandAccessTable table;
  for (std::string& key : resolve_default_grants(manifests)) {
    std::vector<trellis::AccessEntry> entries;
    entries.reserve(1);
    entries.push_back(main_window_grant());
    // A command reached twice keeps one key with one grant.
    (void)table.allowed.insert(std::move(key), std::move(entries));
  }
  table.own_manifest_flag = false;
  return table;
}

trellis::CommandAuthority build_authority() {
  trellis::ManifestMap manifests = build_manifests();
  trellis::CommandAccessTable table = build_access_table(manifests);
  return trellis::CommandAuthority(std::move(manifests), std::move(table));
}

}  // namespace quorvane
