// Running out of memory: one line, then fail-fast with FAST_FAIL_FATAL_APP_EXIT,
// without unwinding. The process that runs out is watched as its debugger:
// the system reports the fail-fast to the debugger as a second-chance
// STATUS_STACK_BUFFER_OVERRUN whose first parameter is the fail-fast code,
// which its exit status alone does not tell.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kStackBufferOverrun = 0xC0000409;  // what fail-fast raises, and the status it ends with
constexpr ULONG_PTR kFastFailFatalAppExit = 7;
constexpr DWORD kGccException = 0x20474343;   // a C++ throw, libgcc's SEH form
constexpr DWORD kMsvcException = 0xE06D7363;  // a C++ throw, the Microsoft run-time's form
constexpr DWORD kChildTimeoutMs = 120'000;    // a slow, loaded machine; a hang still ends in a verdict

struct SeenException {
  DWORD code = 0;
  bool first_chance = false;
  std::vector<ULONG_PTR> parameters;
};

// How one run of the out-of-memory program ended.
struct Ending {
  bool started = false;
  bool ended = false;  // within the time; otherwise it was stopped
  DWORD status = 0;
  std::vector<SeenException> exceptions;  // every one reported, in order
  std::string error_output;               // all it wrote to standard error
};

std::wstring helper_path() {
  wchar_t path[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  std::wstring folder(path, n);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  return folder + L"quorvane_platform_test_out_of_memory.exe";
}

// Starts the out-of-memory program for one form of new and `size`, with its
// standard error on a pipe, as its debugger, and follows it to its end.
Ending run_out_of_memory(const std::wstring& form, std::size_t size) {
  Ending ending;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inheritable, 1 << 16)) return ending;
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

  const std::wstring program = helper_path();
  std::wstring line = L"\"" + program + L"\" \"" + form + L"\" " + std::to_wstring(size);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdError = write_end;
  PROCESS_INFORMATION child{};
  ending.started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, DEBUG_ONLY_THIS_PROCESS,
                                  nullptr, nullptr, &startup, &child) != FALSE;
  CloseHandle(write_end);
  if (!ending.started) {
    CloseHandle(read_end);
    return ending;
  }

  const ULONGLONG deadline = GetTickCount64() + kChildTimeoutMs;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    DEBUG_EVENT event{};
    if (now >= deadline || !WaitForDebugEvent(&event, static_cast<DWORD>(deadline - now))) {
      TerminateProcess(child.hProcess, 99);
      DebugActiveProcessStop(child.dwProcessId);
      break;
    }
    DWORD answer = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case EXCEPTION_DEBUG_EVENT: {
        const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
        SeenException seen{record.ExceptionCode, event.u.Exception.dwFirstChance != 0, {}};
        for (DWORD i = 0; i < record.NumberParameters && i < EXCEPTION_MAXIMUM_PARAMETERS; ++i) {
          seen.parameters.push_back(record.ExceptionInformation[i]);
        }
        ending.exceptions.push_back(std::move(seen));
        // The loader's breakpoint is the debugger's; anything else is the
        // child's own to handle.
        if (record.ExceptionCode != EXCEPTION_BREAKPOINT) answer = DBG_EXCEPTION_NOT_HANDLED;
        break;
      }
      case CREATE_PROCESS_DEBUG_EVENT:
        if (event.u.CreateProcessInfo.hFile != nullptr) CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile != nullptr) CloseHandle(event.u.LoadDll.hFile);
        break;
      case EXIT_PROCESS_DEBUG_EVENT: ending.ended = true; break;
      default: break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
    if (ending.ended) break;
  }
  WaitForSingleObject(child.hProcess, kChildTimeoutMs);
  GetExitCodeProcess(child.hProcess, &ending.status);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);

  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got != 0) ending.error_output.append(buffer, got);
  CloseHandle(read_end);
  return ending;
}

std::string describe(const Ending& ending) {
  char status[32];
  snprintf(status, sizeof status, "status %08lx", static_cast<unsigned long>(ending.status));
  std::string out = std::string(status) + ", exceptions:";
  for (const auto& e : ending.exceptions) {
    char text[64];
    snprintf(text, sizeof text, " %08lx%s", static_cast<unsigned long>(e.code), e.first_chance ? "" : " (second)");
    out += text;
    for (ULONG_PTR p : e.parameters) out += " " + std::to_string(p);
  }
  return out + ", standard error: [" + ending.error_output + "]";
}

TEST(AllocFailureWin32, EveryFormOfNewWritesTheLineAndFailsFastWithTheFatalAppExitCode) {
  constexpr std::size_t kHuge = std::size_t{1} << 62;  // far more than any system hands out
  // The aligned allocator adds the alignment and a pointer to the size; near
  // the top that must not wrap to a small block that is then handed out.
  constexpr std::size_t kTop = SIZE_MAX;
  constexpr std::size_t kWrapping = SIZE_MAX - 64 - sizeof(void*) + 1;
  struct Case {
    const wchar_t* form;
    std::size_t size;
  };
  const Case cases[] = {
      {L"new", kHuge},
      {L"new[]", kHuge},
      {L"new nothrow", kHuge},
      {L"new aligned", kHuge},
      {L"new aligned", kTop},
      {L"new aligned", kWrapping},
      {L"new[] aligned", kTop},
      {L"new[] aligned", kWrapping},
      {L"new aligned nothrow", kTop},
      {L"new aligned nothrow", kWrapping},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form, c.form + wcslen(c.form)) + " of " + std::to_string(c.size));
    const Ending ending = run_out_of_memory(c.form, c.size);
    ASSERT_TRUE(ending.started) << "the out-of-memory program did not start";
    ASSERT_TRUE(ending.ended) << "it did not end in time: " << describe(ending);
    EXPECT_EQ(ending.error_output, "memory allocation of " + std::to_string(c.size) + " bytes failed\n");
    EXPECT_EQ(ending.status, kStackBufferOverrun) << describe(ending);

    // The last exception is the fail-fast, not continuable, with its code;
    // nothing was thrown before it, so nothing unwound.
    ASSERT_FALSE(ending.exceptions.empty()) << describe(ending);
    const SeenException& last = ending.exceptions.back();
    EXPECT_EQ(last.code, kStackBufferOverrun) << describe(ending);
    EXPECT_FALSE(last.first_chance) << describe(ending);
    ASSERT_FALSE(last.parameters.empty()) << describe(ending);
    EXPECT_EQ(last.parameters[0], kFastFailFatalAppExit) << describe(ending);
    for (const SeenException& e : ending.exceptions) {
      EXPECT_NE(e.code, kGccException) << describe(ending);
      EXPECT_NE(e.code, kMsvcException) << describe(ending);
    }
  }
}

TEST(AllocFailureWin32, AlignedBlocksComeBackAligned) {
  for (std::size_t alignment : {16u, 64u, 4096u}) {
    void* p = ::operator new (100, std::align_val_t{alignment});
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u);
    ::operator delete (p, std::align_val_t{alignment});
  }
}

}  // namespace
