#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/fatal.hpp"
#include "platform/panic.hpp"
#include "platform/thread_name.hpp"

namespace platform {

void set_kernel_thread_name(std::string_view name) noexcept;

namespace {
// The process's first thread is "main"; threads we start set their own name.
thread_local std::string t_thread_name = "main";
}  // namespace

void set_current_thread_name(std::string_view name) noexcept {
  t_thread_name.assign(name);
  set_kernel_thread_name(name);
}

std::string_view current_thread_name() noexcept { return t_thread_name; }

void write_stderr(std::string_view text) noexcept {
  while (!text.empty()) {
    ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // no standard error: treated as written
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void exit_now(int status) noexcept { std::_Exit(status); }

void fatal(std::string_view message, std::source_location where) noexcept {
  write_stderr(panic_report(current_thread_name(), Panic(std::string(message), where)));
  exit_now(kFatalExitStatus);
}

}  // namespace platform
