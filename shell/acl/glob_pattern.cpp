#include "shell/acl/glob_pattern.hpp"

// Literal patterns only, until the full matcher lands.
namespace trellis {

std::string PatternError::debug() const { return "Pattern { pos: " + std::to_string(position) + ", msg: \"" + reason + "\" }"; }

platform::Result<GlobPattern, PatternError> GlobPattern::compile(std::string_view source) {
  GlobPattern p;
  p.source_.assign(source);
  p.compiled_.assign(source);
  return p;
}

bool GlobPattern::matches(std::string_view text) const noexcept { return text == compiled_; }

}  // namespace trellis
