/*
 * Parses Semantic Versioning text with a single-pass Parser that moves a byte offset through three
 * numbers and their dots, then an optional pre-release part after "-" and an optional build part
 * after "+". Each step returns an optional fault, so the first problem stops parsing and is
 * reported with its kind and byte offset. debug() renders that pair through kind_name. Pre-release
 * and build are copied out as the raw text between their marker and where the identifiers stopped.
 */
#include "shell/text/semver.hpp"

#include <limits>
#include <optional>

namespace trellis {
namespace {

constexpr std::string_view kind_name(VersionErrorKind kind) noexcept {
  switch (kind) {
    case VersionErrorKind::Empty: return "Empty";
    case VersionErrorKind::UnexpectedEnd: return "UnexpectedEnd";
    case VersionErrorKind::UnexpectedCharacter: return "UnexpectedCharacter";
    case VersionErrorKind::LeadingZero: return "LeadingZero";
    case VersionErrorKind::Overflow: return "Overflow";
    case VersionErrorKind::EmptyIdentifier: return "EmptyIdentifier";
  }
  // Reached only for a value outside the listed enumerators, such as one cast from a raw byte.
  return "Unknown";
}

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool is_identifier_char(char c) noexcept {
  return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

quorvane::platform::Err<VersionError> fail(VersionErrorKind kind, std::size_t at) {
  return quorvane::platform::Err{VersionError{kind, at}};
}

class Parser {
 public:
  explicit Parser(std::string_view text) noexcept : text_(text) {}

  quorvane::platform::Result<Version, VersionError> parse() {
    // Empty input gets its own kind at offset 0 rather than UnexpectedEnd.
    if (text_.empty()) return fail(VersionErrorKind::Empty, 0);
    Version v;
    if (auto e = number(v.major)) return *e;
    if (auto e = expect('.')) return *e;
    if (auto e = number(v.minor)) return *e;
    if (auto e = expect('.')) return *e;
    if (auto e = number(v.patch)) return *e;
    // Pre-release is only looked for before build. In "1.0.0+b-1" the "-" belongs to the build
    // "b-1", because "-" is an identifier character.
    if (at_ < text_.size() && text_[at_] == '-') {
      ++at_;
      if (auto e = identifiers(true)) return *e;
      // identifiers() set part_start_ just past the "-", so the stored text leaves out the marker.
      v.pre_release = std::string(text_.substr(part_start_, at_ - part_start_));
    }
    if (at_ < text_.size() && text_[at_] == '+') {
      ++at_;
      if (auto e = identifiers(false)) return *e;
      v.build = std::string(text_.substr(part_start_, at_ - part_start_));
    }
    // For example, "1.2.3 " fails here at offset 5.
    if (at_ != text_.size()) return fail(VersionErrorKind::UnexpectedCharacter, at_);
    return v;
  }

 private:
  using Fault = std::optional<quorvane::platform::Err<VersionError>>;

  Fault expect(char c) {
    if (at_ == text_.size()) return fail(VersionErrorKind::UnexpectedEnd, at_);
    if (text_[at_] != c) return fail(VersionErrorKind::UnexpectedCharacter, at_);
    ++at_;
    return std::nullopt;
  }

  // "0" or a digit 1-9 followed by digits; the value must fit 64 bits.
  Fault number(std::uint64_t& out) {
    const std::size_t start = at_;
    if (at_ == text_.size()) return fail(VersionErrorKind::UnexpectedEnd, at_);
    if (!is_digit(text_[at_])) return fail(VersionErrorKind::UnexpectedCharacter, at_);
    std::uint64_t value = 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    while (at_ < text_.size() && is_digit(text_[at_])) {
      const auto digit = static_cast<std::uint64_t>(text_[at_] - '0');
      // Tests value*10+digit against the 64-bit maximum without overflowing. With value
      // 1844674407370955161, digit 5 gives exactly 2^64-1 and passes, while digit 6 fails.
      if (value > (kMax - digit) / 10) return fail(VersionErrorKind::Overflow, start);
      value = value * 10 + digit;
      ++at_;
    }
    // This is checked after all digits are read, so "0" passes, but "00" and "01" fail at the
    // number's start.
    if (text_[start] == '0' && at_ - start > 1) return fail(VersionErrorKind::LeadingZero, start);
    out = value;
    return std::nullopt;
  }

  // Dot-separated, non-empty identifiers of [0-9A-Za-z-]. In a pre-release
  // part an identifier of digits only must not start with 0 (unless it is 0).
  Fault identifiers(bool pre_release) {
    part_start_ = at_;
    for (;;) {
      const std::size_t start = at_;
      bool all_digits = true;
      while (at_ < text_.size() && is_identifier_char(text_[at_])) {
        all_digits = all_digits && is_digit(text_[at_]);
        ++at_;
      }
      // Catches "1.0.0-" and "1.0.0-a..b", reporting the offset where the missing identifier
      // should begin.
      if (at_ == start) return fail(VersionErrorKind::EmptyIdentifier, start);
      // Applied only to pre-release parts: "1.0.0+01" and "1.0.0-0a" are accepted, "1.0.0-01" is
      // not.
      if (pre_release && all_digits && text_[start] == '0' && at_ - start > 1) {
        return fail(VersionErrorKind::LeadingZero, start);
      }
      // Stops at the first byte that is neither an identifier character nor a dot; parse() then
      // decides whether that byte may follow.
      if (at_ == text_.size() || text_[at_] != '.') return std::nullopt;
      ++at_;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  // Start of the last pre-release or build part; parse() reads it right after identifiers()
  // returns.
  std::size_t part_start_ = 0;
};

}  // namespace

std::string VersionError::debug() const {
  return "VersionError { kind: " + std::string(kind_name(kind)) + ", at: " + std::to_string(at) + " }";
}

quorvane::platform::Result<Version, VersionError> parse_version(std::string_view text) { return Parser(text).parse(); }

}  // namespace trellis
