#include <exception>
#include <string>

#include "platform/fatal.hpp"
#include "platform/panic.hpp"
#include "platform/thread.hpp"
#include "platform/thread_name.hpp"

namespace quorvane::platform {

namespace {
// The process's first thread is "main"; threads we start set their own name.
thread_local std::string t_thread_name = "main";
}  // namespace

void set_current_thread_name(std::string_view name) noexcept {
  t_thread_name.assign(name);
  set_kernel_thread_name(name);
}

std::string_view current_thread_name() noexcept { return t_thread_name; }

void fatal(std::string_view message, std::source_location where) noexcept {
  write_stderr(panic_report(current_thread_name(), Panic(std::string(message), where)));
  exit_now(kFatalExitStatus);
}

std::string panic_report(std::string_view thread_name, const Panic& panic) {
  const auto& at = panic.where();
  std::string report = "thread '";
  report += thread_name;
  report += "' panicked at ";
  report += at.file_name();
  report += ':';
  report += std::to_string(at.line());
  report += ':';
  report += std::to_string(at.column());
  report += ":\n";
  report += panic.message();
  report += '\n';
  return report;
}

namespace detail {

void run_thread_start(std::unique_ptr<ThreadStart> start) noexcept {
  set_current_thread_name(start->name);
  try {
    start->run();
  } catch (const Panic& panic) {
    write_stderr(panic_report(start->name, panic));
  } catch (const std::exception& other) {
    write_stderr(panic_report(start->name, Panic(other.what(), std::source_location::current())));
  }
  // `start` is released here, on its own thread: the entry's captures with it.
}

}  // namespace detail
}  // namespace quorvane::platform
