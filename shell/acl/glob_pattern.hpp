#pragma once
// Glob patterns matched against whole labels, case-sensitively:
//   "?"       one character
//   "*"       any run of characters, "/" and a leading "." included
//   "**"      the recursive wildcard; it must stand as a path component of its
//             own ("**", "a/**", "**/b", "a/**/b"), and "**/" also matches
//             no component at all
//   "[set]"   one character of the set; "a-z" is a range, a "]" right after
//             the opening bracket (or after "[!") is part of the set
//   "[!set]"  one character outside the set
// There is no escape character: "[*]" matches a literal "*". Characters are
// UTF-8 code points.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

namespace trellis {

struct PatternError {
  std::string reason;
  std::size_t position = 0;  // index of the offending character in the source
  // "Pattern { pos: <position>, msg: \"<reason>\" }"
  std::string debug() const;
  friend bool operator==(const PatternError&, const PatternError&) = default;
};

class GlobPattern {
 public:
  static quorvane::platform::Result<GlobPattern, PatternError> compile(std::string_view source);
  bool matches(std::string_view text) const;
  const std::string& source() const noexcept { return source_; }
  // The compiled form follows from the source, so the source decides.
  friend bool operator==(const GlobPattern& a, const GlobPattern& b) noexcept { return a.source_ == b.source_; }

 private:
  enum class Kind : std::uint8_t {
    Literal,        // `ch`
    AnyChar,        // "?"
    AnySequence,    // "*", or "**" at the end of the pattern
    AnyComponents,  // "**/": nothing, or any run that ends in "/"
    Set,            // ranges_[first, first + count)
    ComplementSet,  // not in ranges_[first, first + count)
  };
  struct Token {
    Kind kind = Kind::Literal;
    char32_t ch = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  struct Range {
    char32_t lo = 0;
    char32_t hi = 0;
  };

  bool in_set(const Token& token, char32_t c) const noexcept;

  std::string source_;
  // A pattern without wildcards keeps no tokens and is matched by comparing
  // the text with the source.
  bool literal_ = true;
  std::vector<Token> tokens_;
  std::vector<Range> ranges_;
};

}  // namespace trellis
