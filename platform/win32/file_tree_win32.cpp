// Placeholder until the Windows file-tree service lands.
#include <windows.h>

#include "platform/file_tree.hpp"

namespace platform {
bool path_exists(const std::filesystem::path&) noexcept { return false; }
Status<SystemError> remove_tree(const std::filesystem::path&) { return Err{SystemError{ERROR_CALL_NOT_IMPLEMENTED}}; }
}  // namespace platform
