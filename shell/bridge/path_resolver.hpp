#pragma once
// The application's folders, resolved at the time of the call.
#include <filesystem>
#include <string>

#include "platform/result.hpp"
#include "shell/config/shell_config.hpp"

namespace trellis {

struct PathError {
  std::string text;
  friend bool operator==(const PathError&, const PathError&) = default;
};

inline constexpr std::string_view kUnknownPath = "unknown path";

class PathResolver {
 public:
  explicit PathResolver(const ShellConfig& config) noexcept : config_(&config) {}

  // The per-user roaming application-data folder joined with the configured
  // identifier; "unknown path" when the system names no such folder.
  quorvane::platform::Result<std::filesystem::path, PathError> app_data_dir() const;

 private:
  const ShellConfig* config_;
};

}  // namespace trellis
