#pragma once
// The running program's own file, and the process environment.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.hpp"
#include "platform/system_error.hpp"

namespace quorvane::platform {

// The full path of the running executable, or nothing when the system
// cannot tell.
std::optional<std::filesystem::path> current_executable();

// The process environment variable `name`, or nothing when it is not set.
std::optional<std::string> environment_variable(std::string_view name);

// Sets the process environment variable `name` to `value`.
Status<SystemError> set_environment_variable(std::string_view name, const std::filesystem::path& value);

}  // namespace quorvane::platform
