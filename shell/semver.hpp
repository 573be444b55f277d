#pragma once
// Three-part versions as Semantic Versioning 2.0.0 writes them.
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

struct VersionError {
  std::string reason;
  std::string debug() const { return reason; }
};

platform::Result<Version, VersionError> parse_version(std::string_view text);

}  // namespace trellis
