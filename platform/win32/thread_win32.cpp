#include <windows.h>

#include <string>

#include "platform/thread.hpp"
#include "platform/thread_name.hpp"
#include "platform/win32/system_function.hpp"
#include "platform/win32/wide_text.hpp"

namespace quorvane::platform {
namespace {

DWORD WINAPI thread_main(LPVOID arg) {
  detail::run_thread_start(std::unique_ptr<detail::ThreadStart>(static_cast<detail::ThreadStart*>(arg)));
  return 0;
}

using SetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PCWSTR);

// SetThreadDescription came with Windows 10 1607; older systems keep only
// the program's own record of the name.
SetThreadDescriptionFn set_thread_description() noexcept {
  static const auto fn = win32::system_function<SetThreadDescriptionFn>(L"kernel32.dll", "SetThreadDescription");
  return fn;
}

}  // namespace

// The system keeps the whole name; nothing is cut.
void set_kernel_thread_name(std::string_view name) noexcept {
  SetThreadDescriptionFn fn = set_thread_description();
  if (fn == nullptr) return;
  try {
    std::wstring wide = win32::widen(name);
    (void)SUCCEEDED(fn(GetCurrentThread(), wide.c_str()));
  } catch (...) {
    // A name that cannot be converted is left to the program's own record.
  }
}

namespace detail {

Result<void*, SystemError> start_thread(std::unique_ptr<ThreadStart>& start, std::size_t stack_size) {
  // The size is the stack's reservation, not its first commit.
  HANDLE thread =
      CreateThread(nullptr, stack_size, thread_main, start.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) return Err{last_system_error()};
  (void)start.release();  // the new thread owns it now
  return static_cast<void*>(thread);
}

Status<SystemError> join_thread(void* handle) {
  HANDLE thread = static_cast<HANDLE>(handle);
  if (WaitForSingleObject(thread, INFINITE) == WAIT_FAILED) {
    SystemError error = last_system_error();
    CloseHandle(thread);
    return Err{error};
  }
  CloseHandle(thread);
  return Unit{};
}

}  // namespace detail
}  // namespace quorvane::platform
