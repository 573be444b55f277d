#include <cstdlib>

#include "platform/known_folders.hpp"

namespace platform {
namespace {

// A variable that is set to an absolute path, or nothing. A relative value
// would make the folder depend on the current folder, which no caller wants.
std::optional<std::filesystem::path> absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

std::optional<std::filesystem::path> roaming_app_data_folder() {
  if (auto data_home = absolute_variable("XDG_DATA_HOME")) return data_home;
  if (auto home = absolute_variable("HOME")) return *home / ".local" / "share";
  return std::nullopt;
}

}  // namespace platform
