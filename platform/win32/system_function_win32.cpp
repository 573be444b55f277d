/*
 * Finds an exported function by name, using the library if it is already loaded and otherwise
 * loading it, and never unloads it.
 */
#include "platform/win32/system_function.hpp"

#include <windows.h>

namespace quorvane::platform::win32 {

SystemProc system_function_address(const wchar_t* module, const char* name) noexcept {
  HMODULE handle = GetModuleHandleW(module);
  if (handle == nullptr) handle = LoadLibraryW(module);
  if (handle == nullptr) return nullptr;
  return reinterpret_cast<SystemProc>(GetProcAddress(handle, name));
}

}  // namespace quorvane::platform::win32
