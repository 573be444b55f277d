/*
 * Resolves the application-data folder afresh on each call, from the platform's known folders and
 * the configuration the resolver points at.
 */
#include "shell/bridge/path_resolver.hpp"

#include "platform/known_folders.hpp"

namespace trellis {

quorvane::platform::Result<std::filesystem::path, PathError> PathResolver::app_data_dir() const {
  std::optional<std::filesystem::path> roaming = quorvane::platform::roaming_app_data_folder();
  if (!roaming) return quorvane::platform::Err{PathError{std::string(kUnknownPath)}};
  return *roaming / config_->identifier;
}

}  // namespace trellis
