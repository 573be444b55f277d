#pragma once
// Three-part versions as Semantic Versioning 2.0.0 writes them:
// MAJOR.MINOR.PATCH, then an optional pre-release part after "-" and an
// optional build part after "+".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace trellis {

struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // empty when the version has none
  std::string build;        // empty when the version has none
  friend bool operator==(const Version&, const Version&) = default;
};

enum class VersionErrorKind : std::uint8_t {
  Empty,                // no text at all
  UnexpectedEnd,        // the text stops where a number or identifier must follow
  UnexpectedCharacter,  // a byte that cannot stand where it stands
  LeadingZero,          // a number (or numeric pre-release identifier) written with a leading 0
  Overflow,             // a number larger than 2^64 - 1
  EmptyIdentifier,      // nothing between two dots, or after "-" / "+"
};

struct VersionError {
  VersionErrorKind kind = VersionErrorKind::Empty;
  std::size_t at = 0;  // byte offset in the parsed text where the fault was found

  // The error in its debug form, e.g. `VersionError { kind: LeadingZero, at: 0 }`.
  std::string debug() const;
  friend bool operator==(const VersionError&, const VersionError&) = default;
};

quorvane::platform::Result<Version, VersionError> parse_version(std::string_view text);

}  // namespace trellis
