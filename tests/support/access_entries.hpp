#pragma once
// A local access entry granted to the given window-label and web-view-label
// patterns, for tests that build access tables of their own.
#include <vector>

#include "shell/acl/access_entry.hpp"
#include "shell/acl/glob_pattern.hpp"

namespace trellis::testing {

inline AccessEntry entry_for(const std::vector<const char*>& windows, const std::vector<const char*>& webviews = {}) {
  AccessEntry entry;
  for (const char* w : windows) entry.window_patterns.push_back(GlobPattern::compile(w).value());
  for (const char* v : webviews) entry.webview_patterns.push_back(GlobPattern::compile(v).value());
  return entry;
}

}  // namespace trellis::testing
