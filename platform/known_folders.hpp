#pragma once
// The per-user folders the system names.
#include <filesystem>
#include <optional>

namespace platform {

// The per-user roaming application-data folder (Windows: FOLDERID_RoamingAppData;
// POSIX: $XDG_DATA_HOME when absolute, else $HOME/.local/share), or nothing
// when it cannot be had.
std::optional<std::filesystem::path> roaming_app_data_folder();

}  // namespace platform
