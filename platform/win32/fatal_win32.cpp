#include <windows.h>

#include <climits>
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
  // A windowed program usually has no standard error: nothing to write to,
  // and that is no failure.
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
  while (!text.empty()) {
    DWORD chunk = text.size() > INT_MAX ? INT_MAX : static_cast<DWORD>(text.size());
    DWORD written = 0;
    if (!WriteFile(err, text.data(), chunk, &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

void exit_now(int status) noexcept { ExitProcess(static_cast<UINT>(status)); }

void fatal(std::string_view message, std::source_location where) noexcept {
  write_stderr(panic_report(current_thread_name(), Panic(std::string(message), where)));
  exit_now(kFatalExitStatus);
}

}  // namespace platform
