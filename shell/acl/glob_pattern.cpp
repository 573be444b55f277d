/*
 * Compiles a glob into tokens over code points and matches whole texts against it with a
 * reachability table. compile decodes the source and turns each "?", "*", "**", set or other
 * character into one token. Set ranges go into a single shared vector, and each set token points
 * into it by first index and count. A source with no special character keeps no tokens and is
 * compared byte for byte. matches decodes the text the same way, then pushes a row of reachable
 * prefix lengths through the tokens in order.
 */
#include "shell/acl/glob_pattern.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "shell/text/utf8_decode.hpp"

namespace trellis {
namespace {

// One character of a UTF-8 text: its code point and its byte length. A byte
// that begins no well-formed sequence counts as one character of its own,
// mapped above the code point range so that it equals nothing but itself.
struct Decoded {
  char32_t point;
  std::size_t length;
};

Decoded decode(std::string_view text, std::size_t at) noexcept {
  const Utf8Char c = decode_utf8(text, at);
  if (!c.valid) return {0x110000U + static_cast<unsigned char>(text[at]), 1};
  return {c.point, c.length};
}

std::vector<char32_t> code_points(std::string_view text) {
  std::vector<char32_t> points;
  points.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = decode(text, at);
    points.push_back(d.point);
    at += d.length;
  }
  return points;
}

PatternError error_at(std::size_t position, const char* reason) { return PatternError{reason, position}; }

}  // namespace

std::string PatternError::debug() const {
  return "Pattern { pos: " + std::to_string(position) + ", msg: \"" + reason + "\" }";
}

quorvane::platform::Result<GlobPattern, PatternError> GlobPattern::compile(std::string_view source) {
  GlobPattern pattern;
  pattern.source_.assign(source);
  // Without a special character the pattern is its own text.
  if (source.find_first_of("?*[") == std::string_view::npos) return pattern;

  // The pattern's characters with the byte offset of each, for error positions.
  std::vector<Decoded> chars;
  std::vector<std::size_t> offsets;
  for (std::size_t at = 0; at < source.size();) {
    const Decoded d = decode(source, at);
    chars.push_back(d);
    offsets.push_back(at);
    at += d.length;
  }
  const std::size_t n = chars.size();
  const auto at = [&](std::size_t i) { return chars[i].point; };

  std::vector<Token>& tokens = pattern.tokens_;
  std::vector<Range>& ranges = pattern.ranges_;

  for (std::size_t i = 0; i < n;) {
    const char32_t c = at(i);
    if (c == U'?') {
      tokens.push_back({Kind::AnyChar});
      ++i;
    } else if (c == U'*') {
      std::size_t run = 1;
      while (i + run < n && at(i + run) == U'*') ++run;
      // For "a***" the error points at the third star, the offset at i + 2.
      if (run > 2) return quorvane::platform::Err{error_at(offsets[i + 2], "wildcards are either \"*\" or \"**\"")};
      if (run == 1) {
        tokens.push_back({Kind::AnySequence});
        ++i;
        continue;
      }
      // "**" counts as a component only at the start or right after "/", so "a**" fails here, and
      // "**b" fails below at the offset of the "b".
      const bool starts_component = i == 0 || at(i - 1) == U'/';
      const std::size_t after = i + 2;
      if (!starts_component) {
        return quorvane::platform::Err{
            error_at(offsets[i], "a recursive wildcard must form a path component of its own")};
      }
      if (after == n) {
        tokens.push_back({Kind::AnySequence});
        i = after;
      } else if (at(after) == U'/') {
        tokens.push_back({Kind::AnyComponents});
        i = after + 1;
      } else {
        return quorvane::platform::Err{
            error_at(offsets[after], "a recursive wildcard must form a path component of its own")};
      }
    } else if (c == U'[') {
      std::size_t j = i + 1;
      const bool complement = j < n && at(j) == U'!';
      if (complement) ++j;
      const auto first = static_cast<std::uint32_t>(ranges.size());
      bool closed = false;
      for (bool leading = true; j < n; leading = false) {
        const char32_t member = at(j);
        // Because of the leading flag, a "]" first in the set is a member: "[]a]" holds "]" and
        // "a", and "[]" alone stays unclosed.
        if (member == U']' && !leading) {
          closed = true;
          ++j;
          break;
        }
        // A "-" forms a range only when a member other than "]" follows it, so "[a-]" holds "a"
        // and "-", and "[z-a]" fails at the offset of the "z".
        if (j + 2 < n && at(j + 1) == U'-' && at(j + 2) != U']') {
          if (at(j + 2) < member)
            return quorvane::platform::Err{error_at(offsets[j], "reversed range in a character set")};
          ranges.push_back({member, at(j + 2)});
          j += 3;
        } else {
          ranges.push_back({member, member});
          ++j;
        }
      }
      // The error points at the opening bracket, e.g. offset 1 for "a[bc".
      if (!closed) return quorvane::platform::Err{error_at(offsets[i], "unclosed character set")};
      tokens.push_back(
          {complement ? Kind::ComplementSet : Kind::Set, 0, first, static_cast<std::uint32_t>(ranges.size()) - first});
      i = j;
    } else {
      tokens.push_back({Kind::Literal, c});
      ++i;
    }
  }

  // A set or wildcard was read, so the tokens are needed.
  pattern.literal_ = false;
  return pattern;
}

bool GlobPattern::in_set(const Token& token, char32_t c) const noexcept {
  for (std::uint32_t k = token.first; k < token.first + token.count; ++k) {
    if (ranges_[k].lo <= c && c <= ranges_[k].hi) return true;
  }
  return false;
}

bool GlobPattern::matches(std::string_view text) const {
  if (literal_) return text == source_;

  // reach[i]: the tokens so far can match the first i characters exactly.
  const std::vector<char32_t> chars = code_points(text);
  const std::size_t n = chars.size();
  // Two rows of n + 1 cells, swapped after each token.
  const auto cells = std::make_unique<unsigned char[]>(2 * (n + 1));
  unsigned char* reach = cells.get();
  unsigned char* next = reach + (n + 1);
  *reach = 1;
  for (const Token& token : tokens_) {
    std::fill(next, next + (n + 1), static_cast<unsigned char>(0));
    bool any = false;
    switch (token.kind) {
      case Kind::AnySequence:
        // Once any prefix length is reachable, every longer one is too, so the next row is a
        // running OR of the current one.
        for (std::size_t j = 0; j <= n; ++j) {
          any = any || reach[j] != 0;
          next[j] = any ? 1 : 0;
        }
        break;
      case Kind::AnyComponents:
        // Either nothing, or a run of at least one character ending in "/".
        for (std::size_t j = 0; j <= n; ++j) {
          next[j] = (reach[j] != 0 || (j > 0 && any && chars[j - 1] == U'/')) ? 1 : 0;
          any = any || reach[j] != 0;
        }
        break;
      default:
        // A single-character token moves each reachable i to i + 1 only when character i fits the
        // token.
        for (std::size_t i = 0; i < n; ++i) {
          if (reach[i] == 0) continue;
          const char32_t c = chars[i];
          bool fits = false;
          if (token.kind == Kind::Literal) fits = c == token.ch;
          else if (token.kind == Kind::AnyChar) fits = true;
          else if (token.kind == Kind::Set) fits = in_set(token, c);
          else fits = !in_set(token, c);
          if (fits) next[i + 1] = 1;
          any = any || fits;
        }
        break;
    }
    std::swap(reach, next);
    // Once no position is reachable, no later token can revive one, so the match fails early.
    if (!any) return false;
  }
  // A whole-text match needs the final row to reach the end of the text.
  return reach[n] != 0;
}

}  // namespace trellis
