#pragma once
// Fatal failures: a report on standard error, then the process ends with 101.
#include <source_location>
#include <string_view>

namespace quorvane::platform {

inline constexpr int kFatalExitStatus = 101;

// Writes to standard error. A missing or closed standard error is no failure:
// the write is treated as done.
void write_stderr(std::string_view text) noexcept;

// The name the calling thread runs under ("main" for the process's first thread).
std::string_view current_thread_name() noexcept;

// Ends the process at once with `status`: no unwinding, no exit handlers.
[[noreturn]] void exit_now(int status) noexcept;

// Writes the failure report for the calling thread, then ends the process
// with status 101.
[[noreturn]] void fatal(std::string_view message,
                        std::source_location where = std::source_location::current()) noexcept;

}  // namespace quorvane::platform
