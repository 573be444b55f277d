#pragma once
// Existence test and removal of a folder tree.
#include <filesystem>

#include "platform/result.hpp"
#include "platform/system_error.hpp"

namespace quorvane::platform {

// True when the system's metadata query for `path` succeeds (it follows
// links). Any failure counts as absent.
bool path_exists(const std::filesystem::path& path) noexcept;

// Removes the folder at `path` and everything below it, deepest first, then
// the folder itself. The path itself is opened, never a link's target: a link
// to a folder is removed as the entry it is, its target stays; no link below
// it is followed out of the tree. A link that the system opens only as its
// target (wine does so for a Unix symbolic link) is refused with the system's
// "not supported" error; neither it nor its target is touched. Not a folder
// (a file, a link to a file, a broken link): the system's "not a directory"
// error, nothing removed. No attribute is changed: an entry the file system
// will not delete (a read-only file where that attribute is honoured) is an
// error. The first failure stops the removal; what was removed stays removed.
Status<SystemError> remove_tree(const std::filesystem::path& path);

}  // namespace quorvane::platform
