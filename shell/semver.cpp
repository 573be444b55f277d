/*
 * Reads "MAJOR.MINOR.PATCH" into a Version by scanning the text once with a moving offset. Each
 * number is decimal digits only, pre-release and build stay empty, and a misplaced byte or
 * leftover text gives an error reason.
 */
#include "shell/semver.hpp"

namespace trellis {

// Numbers only for now: "MAJOR.MINOR.PATCH".
platform::Result<Version, VersionError> parse_version(std::string_view text) {
  Version v;
  std::uint64_t* parts[3] = {&v.major, &v.minor, &v.patch};
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (at >= text.size() || text[at] != '.') return platform::Err{VersionError{"unexpected character"}};
      ++at;
    }
    std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') *parts[i] = *parts[i] * 10 + static_cast<std::uint64_t>(text[at++] - '0');
    // For example, "1..2" stops here because no digit follows the first dot.
    if (at == start) return platform::Err{VersionError{"empty number"}};
  }
  if (at != text.size()) return platform::Err{VersionError{"unexpected trailing text"}};
  return v;
}

}  // namespace trellis
