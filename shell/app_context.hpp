#pragma once
// Everything the application carries compiled in, built once at start and
// owned by the shell, read-only, for the life of the process.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "shell/acl/authority.hpp"
#include "shell/assets/asset_provider.hpp"
#include "shell/config/shell_config.hpp"
#include "shell/package_details.hpp"
#include "shell/window_icon.hpp"

namespace trellis {

struct AppContext {
  ShellConfig config;
  PackageDetails package_details;
  std::optional<std::vector<std::uint8_t>> app_icon;
  std::optional<WindowIcon> window_icon;
  CommandAuthority authority;
  std::unique_ptr<AssetProvider> assets;
  std::optional<std::span<const std::string_view>> global_scripts;
};

}  // namespace trellis
