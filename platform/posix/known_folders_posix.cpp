#include <cstdlib>

#include "platform/known_folders.hpp"

namespace quorvane::platform {
namespace {

// A variable that is set to an absolute path, or nothing. A relative value
// would make the folder depend on the current folder, which no caller wants.
std::optional<std::filesystem::path> absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

// $`variable` when absolute, else `below_home` inside an absolute $HOME.
std::optional<std::filesystem::path> user_folder(const char* variable, const char* below_home) {
  if (auto folder = absolute_variable(variable)) return folder;
  if (auto home = absolute_variable("HOME")) return *home / below_home;
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> roaming_app_data_folder() { return user_folder("XDG_CONFIG_HOME", ".config"); }

std::optional<std::filesystem::path> local_app_data_folder() { return user_folder("XDG_DATA_HOME", ".local/share"); }

std::optional<std::filesystem::path> cache_folder() { return user_folder("XDG_CACHE_HOME", ".cache"); }

}  // namespace quorvane::platform
