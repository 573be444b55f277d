#pragma once
// Test helpers for the POSIX platform tests: a private temporary folder,
// the file helpers, and a way to run a check without root's privileges.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/platform/file_text.hpp"

namespace quorvane::platform_test {

namespace fs = std::filesystem;

// The user the restricted checks run as when the tests run as root.
inline constexpr uid_t kUnprivilegedId = 65534;

// A fresh folder below the system's temporary folder, removed with
// everything in it (access rights restored first) when the test ends.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quorvane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    restore_rights(path_);
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  // Folders a test made unreadable are opened again from the top down.
  static void restore_rights(const fs::path& folder) {
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec)) restore_rights(it->path());
    }
  }
  fs::path path_;
};

// Runs `body` with the access checks of an ordinary user and hands back the
// text it returns. Root passes every access check, so as root the body runs
// in a child process that has given up root for an unprivileged user; the
// folder `base` is handed to that user first.
inline std::string run_unprivileged(const fs::path& base, const std::function<std::string()>& body) {
  if (::geteuid() != 0) return body();
  if (::chown(base.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) return "chown failed";
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::string text;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0) {
      text = "could not drop root";
    } else {
      text = body();
    }
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      ssize_t n = ::write(fds[1], at, left);
      if (n <= 0) break;
      at += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Root takes the folder back so the clean-up can run.
  if (::chown(base.c_str(), 0, 0) != 0) text += " (chown back failed)";
  return text;
}

}  // namespace quorvane::platform_test
