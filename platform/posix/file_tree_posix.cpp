// Existence test and tree removal. The removal works relative to open folder
// descriptors and opens every folder with O_NOFOLLOW, so a link met anywhere
// in the tree is removed as an entry and never leads out of it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_tree.hpp"

namespace quorvane::platform {
namespace {

Err<SystemError> os_error(int code) { return Err{SystemError{code}}; }

// One open folder on the way down, with the name it has in its parent.
struct Level {
  DIR* dir;
  std::string name;
};

// Opens the folder `name` below `parent` without following a link there.
// Returns the stream, or nullptr with errno set.
DIR* open_folder(int parent, const char* name) {
  int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    int saved = errno;
    ::close(fd);
    errno = saved;
  }
  return dir;
}

bool is_folder_entry(int parent, const dirent& entry, bool& vanished) {
  vanished = false;
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
  struct stat st {};
  if (::fstatat(parent, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    vanished = errno == ENOENT;
    return false;
  }
  return S_ISDIR(st.st_mode);
}

void close_all(std::vector<Level>& stack) {
  for (auto& level : stack) ::closedir(level.dir);
  stack.clear();
}

}  // namespace

bool path_exists(const std::filesystem::path& path) noexcept {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

Status<SystemError> remove_tree(const std::filesystem::path& path) {
  // The path itself, not a link's target. A link to a folder counts as a
  // folder entry, as it does where links carry the folder attribute: the
  // link goes, its target and everything in it stay.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return os_error(errno);
  if (S_ISLNK(st.st_mode)) {
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) return os_error(ENOTDIR);
    if (::unlink(path.c_str()) != 0) return os_error(errno);
    return Unit{};
  }
  if (!S_ISDIR(st.st_mode)) return os_error(ENOTDIR);
  DIR* root = open_folder(AT_FDCWD, path.c_str());
  if (root == nullptr) return os_error(errno == ELOOP ? ENOTDIR : errno);

  std::vector<Level> stack;
  stack.push_back(Level{root, {}});
  while (!stack.empty()) {
    Level& current = stack.back();
    int fd = ::dirfd(current.dir);
    errno = 0;
    const dirent* entry = ::readdir(current.dir);
    if (entry == nullptr) {
      if (errno != 0) {
        int code = errno;
        close_all(stack);
        return os_error(code);
      }
      // Everything below is gone: remove the folder itself from its parent.
      std::string name = std::move(current.name);
      ::closedir(current.dir);
      stack.pop_back();
      if (stack.empty()) break;
      if (::unlinkat(::dirfd(stack.back().dir), name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
        int code = errno;
        close_all(stack);
        return os_error(code);
      }
      continue;
    }
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;

    bool vanished = false;
    bool folder = is_folder_entry(fd, *entry, vanished);
    if (vanished) continue;
    if (!folder) {
      if (::unlinkat(fd, name, 0) == 0 || errno == ENOENT) continue;
      if (errno != EISDIR) {
        int code = errno;
        close_all(stack);
        return os_error(code);
      }
      // Replaced by a folder since it was listed.
    }
    if (DIR* child = open_folder(fd, name)) {
      std::string child_name(name);  // `entry` is only valid until the next readdir
      stack.push_back(Level{child, std::move(child_name)});
      continue;
    }
    if (errno == ENOENT) continue;
    // Replaced by a link or a file since it was listed: remove it as an entry.
    if ((errno != ELOOP && errno != ENOTDIR) || (::unlinkat(fd, name, 0) != 0 && errno != ENOENT)) {
      int code = errno;
      close_all(stack);
      return os_error(code);
    }
  }

  if (::rmdir(path.c_str()) != 0) return os_error(errno);
  return Unit{};
}

}  // namespace quorvane::platform
