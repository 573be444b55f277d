#pragma once
// The per-user folders the system names.
#include <filesystem>
#include <optional>

namespace quorvane::platform {

// The per-user roaming application-data folder, or nothing when it cannot be
// had. Windows: FOLDERID_RoamingAppData. POSIX: $XDG_CONFIG_HOME when
// absolute, else $HOME/.config (HOME absolute); apart from the local folder,
// as on Windows.
std::optional<std::filesystem::path> roaming_app_data_folder();

// The per-user local application-data folder, or nothing when it cannot be
// had. Windows: FOLDERID_LocalAppData. POSIX: $XDG_DATA_HOME when absolute,
// else $HOME/.local/share (HOME absolute).
std::optional<std::filesystem::path> local_app_data_folder();

#ifndef _WIN32
// The per-user cache folder: $XDG_CACHE_HOME when absolute, else
// $HOME/.cache (HOME absolute), or nothing. Windows keeps caches below the
// local folder and names none of its own.
std::optional<std::filesystem::path> cache_folder();
#endif

}  // namespace quorvane::platform
