#include "config/parts.hpp"
#include "platform/panic.hpp"

namespace quorvane {

trellis::PackageDetails build_package_details(const std::string& version_text) {
  return trellis::PackageDetails{
      .name = std::string(kProductName),
      .version = platform::unwrap(trellis::parse_version(version_text)),
      .authors = "you",
      .description = "Quorvane",
      .package_name = "quorvane",
  };
}

}  // namespace quorvane
