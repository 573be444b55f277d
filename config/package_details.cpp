/*
 * Builds the package details from fixed texts and a parsed version string. The string_view
 * constants have static storage, so the details can refer to them for the whole run.
 */
#include <string_view>

#include "config/parts.hpp"
#include "platform/panic.hpp"

namespace quorvane {
namespace {

// The details refer to these texts; they are never copied.
constexpr std::string_view kAuthors = "you";
// The escapes encode an em dash and a 'ù', so the text is 46 characters long.
constexpr std::string_view kDescription = "Quorvane \u2014 parlez librement, o\u00f9 que vous soyez";
constexpr std::string_view kPackageName = "quorvane";

// 49 bytes in UTF-8, because the em dash takes 3 bytes and 'ù' takes 2.
static_assert(kDescription.size() == 49);

}  // namespace

trellis::PackageDetails build_package_details(std::string_view version_text) {
  // The version goes through unwrap, so a version text that does not parse panics.
  return trellis::PackageDetails{
      .name = std::string(kProductName),
      .version = quorvane::platform::unwrap(trellis::parse_version(version_text)),
      .authors = kAuthors,
      .description = kDescription,
      .package_name = kPackageName,
  };
}

}  // namespace quorvane
