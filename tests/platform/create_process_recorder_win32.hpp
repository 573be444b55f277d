#pragma once
// Records, while it lives, every CreateProcessW call of this program with
// what it asked of the system, and passes each call on, so the process
// really starts. Every call from the program's own code goes through its
// import slot of CreateProcessW, which this points at the recorder.
#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

extern "C" decltype(&CreateProcessW) __imp_CreateProcessW;  // the import slot mingw-w64 links to

namespace quorvane::platform_test {

// One standard handle as the call passed it.
struct PassedHandle {
  HANDLE value = nullptr;
  bool inheritable = false;  // HANDLE_FLAG_INHERIT set when the call was made
  bool same_object = false;  // the same object as this program's own handle of that kind
};

struct CreateProcessCall {
  std::optional<std::wstring> application;
  std::optional<std::wstring> command_line;
  bool process_attributes = false;  // whether any were given
  bool thread_attributes = false;
  BOOL inherit_handles = FALSE;
  DWORD creation_flags = 0;
  bool environment = false;
  std::optional<std::wstring> current_directory;
  STARTUPINFOW startup{};                 // as given, the handles included
  std::array<PassedHandle, 3> handles{};  // input, output, error
  bool started = false;
};

class CreateProcessRecorder {
 public:
  CreateProcessRecorder() {
    calls().clear();
    real() = __imp_CreateProcessW;
    point_slot_at(&recording);
  }
  CreateProcessRecorder(const CreateProcessRecorder&) = delete;
  CreateProcessRecorder& operator=(const CreateProcessRecorder&) = delete;
  ~CreateProcessRecorder() {
    point_slot_at(real());
    for (HANDLE h : children()) CloseHandle(h);
    children().clear();
  }

  const std::vector<CreateProcessCall>& recorded() const { return calls(); }

  // Waits until every process started meanwhile has ended: then it holds
  // no file of its own open any more.
  bool wait_for_children(DWORD timeout_ms = 60'000) const {
    for (HANDLE h : children()) {
      if (WaitForSingleObject(h, timeout_ms) != WAIT_OBJECT_0) return false;
    }
    return true;
  }

 private:
  static std::vector<CreateProcessCall>& calls() {
    static std::vector<CreateProcessCall> list;
    return list;
  }
  static std::vector<HANDLE>& children() {
    static std::vector<HANDLE> list;
    return list;
  }
  static decltype(&CreateProcessW)& real() {
    static decltype(&CreateProcessW) fn = nullptr;
    return fn;
  }

  static PassedHandle passed(HANDLE value, DWORD own_kind) {
    PassedHandle out;
    out.value = value;
    DWORD flags = 0;
    out.inheritable = value != nullptr && GetHandleInformation(value, &flags) && (flags & HANDLE_FLAG_INHERIT) != 0;
    using CompareFn = BOOL(WINAPI*)(HANDLE, HANDLE);
    static const auto compare = reinterpret_cast<CompareFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernelbase.dll"), "CompareObjectHandles")));
    HANDLE own = GetStdHandle(own_kind);
    out.same_object =
        value != nullptr && own != nullptr && own != INVALID_HANDLE_VALUE && compare != nullptr && compare(value, own);
    return out;
  }

  static BOOL WINAPI recording(LPCWSTR application, LPWSTR command_line, LPSECURITY_ATTRIBUTES process_attributes,
                               LPSECURITY_ATTRIBUTES thread_attributes, BOOL inherit_handles, DWORD creation_flags,
                               LPVOID environment, LPCWSTR current_directory, LPSTARTUPINFOW startup,
                               LPPROCESS_INFORMATION information) {
    CreateProcessCall call;
    if (application != nullptr) call.application = application;
    if (command_line != nullptr) call.command_line = command_line;
    call.process_attributes = process_attributes != nullptr;
    call.thread_attributes = thread_attributes != nullptr;
    call.inherit_handles = inherit_handles;
    call.creation_flags = creation_flags;
    call.environment = environment != nullptr;
    if (current_directory != nullptr) call.current_directory = current_directory;
    if (startup != nullptr) {
      call.startup = *startup;
      call.handles = {passed(startup->hStdInput, STD_INPUT_HANDLE), passed(startup->hStdOutput, STD_OUTPUT_HANDLE),
                      passed(startup->hStdError, STD_ERROR_HANDLE)};
    }
    const BOOL ok = real()(application, command_line, process_attributes, thread_attributes, inherit_handles,
                           creation_flags, environment, current_directory, startup, information);
    const DWORD error = GetLastError();
    call.started = ok != FALSE;
    calls().push_back(std::move(call));
    HANDLE kept = nullptr;
    if (ok && DuplicateHandle(GetCurrentProcess(), information->hProcess, GetCurrentProcess(), &kept, SYNCHRONIZE,
                              FALSE, 0)) {
      children().push_back(kept);
    }
    SetLastError(error);
    return ok;
  }

  static void point_slot_at(decltype(&CreateProcessW) target) {
    DWORD old = 0;
    VirtualProtect(&__imp_CreateProcessW, sizeof target, PAGE_READWRITE, &old);
    __imp_CreateProcessW = target;
    VirtualProtect(&__imp_CreateProcessW, sizeof target, old, &old);
  }
};

}  // namespace quorvane::platform_test
