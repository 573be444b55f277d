// Starting a program without waiting for it. The program is started by an
// intermediate child that exits at once, so the program is re-parented to
// init, which reaps it: no zombie stays and no SIGCHLD handling of ours can
// get in the way of the toolkit's own.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.hpp"

extern char** environ;

namespace quorvane::platform {
namespace {

bool is_executable_file(const std::string& candidate) {
  struct stat st {};
  return ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0;
}

std::optional<std::string> own_executable_folder() {
  std::string buffer(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
  buffer.resize(static_cast<std::size_t>(n));
  auto slash = buffer.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  buffer.resize(slash == 0 ? 1 : slash);
  return buffer;
}

std::string join(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

// The running executable's folder, then each folder of PATH. An empty PATH
// entry would mean the current folder; it is skipped, so the current folder
// is searched only when PATH names it.
std::optional<std::string> find_program(const std::string& program) {
  if (program.empty()) return std::nullopt;
  if (program.find('/') != std::string::npos) {
    if (is_executable_file(program)) return program;
    return std::nullopt;
  }
  if (auto own = own_executable_folder()) {
    if (auto candidate = join(*own, program); is_executable_file(candidate)) return candidate;
  }
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    auto colon = rest.find(':');
    std::string_view folder = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    if (folder.empty()) continue;
    if (auto candidate = join(folder, program); is_executable_file(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

Status<SystemError> start_detached(const ProcessSpec& spec) {
  auto found = find_program(spec.program);
  if (!found) return Err{SystemError{ENOENT}};

  // Everything the children need is built before the fork: after it, the
  // intermediate child of a threaded process calls only fork-safe functions.
  std::vector<std::string> words;
  words.reserve(spec.args.size() + 1);
  words.push_back(spec.program);
  for (const auto& arg : spec.args) words.push_back(arg);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t intermediate = ::fork();
  if (intermediate < 0) return Err{last_system_error()};
  if (intermediate == 0) {
    pid_t program{};
    int rc = ::posix_spawn(&program, found->c_str(), nullptr, nullptr, argv.data(), environ);
    ::_exit(rc);  // the code fits: errno values are below 256
  }

  int status = 0;
  while (::waitpid(intermediate, &status, 0) < 0) {
    if (errno != EINTR) return Err{last_system_error()};
  }
  if (!WIFEXITED(status)) return Err{SystemError{ECHILD}};
  if (int rc = WEXITSTATUS(status); rc != 0) return Err{SystemError{rc}};
  return Unit{};
}

}  // namespace quorvane::platform
