#pragma once
// The address pattern of a remote grant, "<scheme>://<host>[:<port>]<path>",
// each side a glob. The origin part and the path are matched separately, so
// a wildcard in the host can never reach into the path ("https://*.a.test/*"
// does not match "https://evil.test/x.a.test/"), and the address is rebuilt
// from its parsed parts, so user info cannot pose as a host. A pattern
// without a path matches every path; query and fragment are not compared.
#include <string_view>

#include "platform/result.hpp"
#include "shell/acl/glob_pattern.hpp"
#include "shell/text/url.hpp"

namespace trellis {

class UrlPattern {
 public:
  static quorvane::platform::Result<UrlPattern, PatternError> compile(std::string_view source);
  bool matches(const Url& url) const;

 private:
  UrlPattern(GlobPattern origin, GlobPattern path) : origin_(std::move(origin)), path_(std::move(path)) {}
  GlobPattern origin_;  // against "<scheme>://<host>[:<port>]"
  GlobPattern path_;    // against the path
};

}  // namespace trellis
