#pragma once
// Glob patterns matched against whole labels: "?", "*", "**", "[set]",
// "[!set]", case-sensitive, a wildcard also matching "/" and a leading ".".
#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace trellis {

struct PatternError {
  std::string reason;
  std::size_t position = 0;
  std::string debug() const;
};

class GlobPattern {
 public:
  static platform::Result<GlobPattern, PatternError> compile(std::string_view source);
  bool matches(std::string_view text) const noexcept;
  const std::string& source() const noexcept { return source_; }
  friend bool operator==(const GlobPattern& a, const GlobPattern& b) noexcept { return a.source_ == b.source_; }

 private:
  std::string source_;
  std::string compiled_;  // the pattern's tokens, checked at compile time
};

}  // namespace trellis
