/*
 * Splits an address pattern at the first "/" after "://" into an origin glob and a path glob, then
 * matches each against the parsed address's origin and path.
 */
#include "shell/acl/url_pattern.hpp"

#include <string>

namespace trellis {

quorvane::platform::Result<UrlPattern, PatternError> UrlPattern::compile(std::string_view source) {
  constexpr std::string_view kSeparator = "://";
  const auto scheme_end = source.find(kSeparator);
  if (scheme_end == std::string_view::npos || scheme_end == 0) {
    return quorvane::platform::Err{PatternError{"an address pattern begins with <scheme>://", 0}};
  }
  const auto path_start = source.find('/', scheme_end + kSeparator.size());
  const std::string_view origin = source.substr(0, path_start);
  const std::string_view path = path_start == std::string_view::npos ? "*" : source.substr(path_start);

  auto origin_glob = GlobPattern::compile(origin);
  if (!origin_glob) return quorvane::platform::Err{std::move(origin_glob).error()};
  auto path_glob = GlobPattern::compile(path);
  if (!path_glob) {
    PatternError error = std::move(path_glob).error();
    error.position += path_start;
    return quorvane::platform::Err{std::move(error)};
  }
  return UrlPattern(std::move(origin_glob).value(), std::move(path_glob).value());
}

bool UrlPattern::matches(const Url& url) const { return origin_.matches(url.origin()) && path_.matches(url.path()); }

}  // namespace trellis
