#include "platform/file_tree.hpp"

#include <cerrno>

namespace platform {
bool path_exists(const std::filesystem::path&) noexcept { return false; }
Status<SystemError> remove_tree(const std::filesystem::path&) { return Err{SystemError{ENOSYS}}; }
}  // namespace platform
