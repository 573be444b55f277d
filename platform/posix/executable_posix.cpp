/*
 * Answers three questions about the running process on Linux: its executable's path, read from the
 * /proc/self/exe link, and the reading and setting of its environment variables through the C
 * library.
 */
#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/executable.hpp"

namespace quorvane::platform {

std::optional<std::filesystem::path> current_executable() {
  std::error_code error;
  // A missing procfs or unreadable link sets `error` instead of throwing, and becomes nullopt
  // below.
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || path.empty()) return std::nullopt;
  return path;
}

std::optional<std::string> environment_variable(std::string_view name) {
  std::string key(name);
  if (const char* value = std::getenv(key.c_str())) return std::string(value);
  return std::nullopt;
}

Status<SystemError> set_environment_variable(std::string_view name, const std::filesystem::path& value) {
  std::string key(name);
  if (::setenv(key.c_str(), value.c_str(), 1) != 0) return Err{SystemError{errno}};
  return Unit{};
}

}  // namespace quorvane::platform
