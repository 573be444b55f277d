#pragma once
// Points one of this program's import slots at a stand-in while it lives:
// every call the program's own code makes to that system function then goes
// to the stand-in, which sees exactly what the program asks of the system
// and may answer for it.
#include <windows.h>

#include <cstdint>
#include <cstring>

namespace quorvane::platform_test {

// This program's import slot of `function` from `dll`, or nullptr.
inline void** import_slot(const char* dll, const char* function) {
  auto* base = reinterpret_cast<std::uint8_t*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name != 0; ++d) {
    if (_stricmp(reinterpret_cast<const char*>(base + d->Name), dll) != 0 || d->OriginalFirstThunk == 0) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* by_name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), function) == 0) {
        return reinterpret_cast<void**>(&slots->u1.Function);
      }
    }
  }
  return nullptr;
}

template <class Fn>
class ImportHook {
 public:
  ImportHook(const char* dll, const char* function, Fn stand_in) : slot_(import_slot(dll, function)) {
    if (slot_ == nullptr) return;
    real_ = reinterpret_cast<Fn>(*slot_);
    write(reinterpret_cast<void*>(stand_in));
  }
  ImportHook(const ImportHook&) = delete;
  ImportHook& operator=(const ImportHook&) = delete;
  ~ImportHook() {
    if (slot_ != nullptr) write(reinterpret_cast<void*>(real_));
  }
  // False when this program does not import the function.
  bool active() const { return slot_ != nullptr; }
  // The system's own function, for the stand-in to pass calls on to.
  Fn real() const { return real_; }

 private:
  void write(void* function) {
    DWORD old = 0;
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
    *slot_ = function;
    VirtualProtect(slot_, sizeof *slot_, old, &old);
  }
  void** slot_;
  Fn real_ = nullptr;
};

}  // namespace quorvane::platform_test
