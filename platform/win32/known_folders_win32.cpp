// Placeholder until the Windows known-folder service lands.
#include "platform/known_folders.hpp"

namespace platform {
std::optional<std::filesystem::path> roaming_app_data_folder() { return std::nullopt; }
}  // namespace platform
