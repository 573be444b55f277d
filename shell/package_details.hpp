#pragma once
// What the application says of itself: name, version, authors, description.
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/text/semver.hpp"

namespace trellis {

struct PackageDetails {
  std::string name;
  Version version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;
};

}  // namespace trellis
