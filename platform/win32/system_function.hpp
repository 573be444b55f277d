#pragma once
// Functions of system libraries looked up at run time: calls that newer
// systems have and older ones lack, so the program still starts without them.
namespace quorvane::platform::win32 {

using SystemProc = void (*)();

// The address of `name` in the system library `module`, or nullptr when the
// library or the function is missing. A library the process has not loaded
// yet is loaded and kept for the process's life.
SystemProc system_function_address(const wchar_t* module, const char* name) noexcept;

// The same, as the function's own type. Look each one up once and keep it
// (a function-local static): the answer does not change while the process runs.
template <class Fn>
Fn system_function(const wchar_t* module, const char* name) noexcept {
  return reinterpret_cast<Fn>(system_function_address(module, name));
}

}  // namespace quorvane::platform::win32
