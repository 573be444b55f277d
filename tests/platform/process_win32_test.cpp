#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process.hpp"
#include "platform/win32/command_line.hpp"
#include "src/open_mic_settings.hpp"
#include "tests/platform/win32_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::platform::ProcessSpec;
using quorvane::platform::win32::ProgramSearch;
using quorvane::platform_test::TempFolder;

// The program's own: what "open_mic_settings" starts.
const ProcessSpec& kMicrophoneSettings = quorvane::mic_settings_process();

TEST(CommandLine, QuotesTheProgramAndOnlyArgumentsThatNeedIt) {
  struct Case {
    std::wstring program;
    std::vector<std::wstring> args;
    std::wstring expected;
  };
  const std::vector<Case> cases = {
      {L"cmd", {L"/c", L"start", L"ms-settings:privacy-microphone"}, LR"("cmd" /c start ms-settings:privacy-microphone)"},
      {L"cmd", {}, LR"("cmd")"},
      {L"my tool", {L""}, LR"("my tool" "")"},
      {L"cmd", {L"two words", L"tab\there", L"plain"}, L"\"cmd\" \"two words\" \"tab\there\" plain"},
      {L"cmd", {LR"(say "hi")", LR"(a\"b)", LR"(C:\dir\)", LR"(C:\my dir\)"},
       LR"("cmd" "say \"hi\"" a\\\"b C:\dir\ "C:\my dir\\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(quorvane::platform_test::utf8(c.expected));
    auto line = quorvane::platform::win32::build_command_line(c.program, c.args);
    ASSERT_TRUE(line);
    EXPECT_EQ(line.value(), c.expected);
  }
}

TEST(CommandLine, RefusesWhatCannotBeWrittenFaithfully) {
  EXPECT_FALSE(quorvane::platform::win32::build_command_line(L"c\"md", {}));
  EXPECT_FALSE(quorvane::platform::win32::build_command_line(std::wstring(L"cmd\0x", 5), {}));
  EXPECT_FALSE(quorvane::platform::win32::build_command_line(L"cmd", {std::wstring(L"a\0b", 3)}));
}

TEST(PathVariable, SplitsOnSemicolonsOutsideQuotes) {
  struct Case {
    std::wstring value;
    std::vector<std::wstring> folders;
  };
  const std::vector<Case> cases = {
      {L"", {}},
      {LR"(C:\a;C:\b)", {LR"(C:\a)", LR"(C:\b)"}},
      {LR"(;;C:\a;;)", {LR"(C:\a)"}},
      {LR"("C:\odd;name";C:\b)", {LR"(C:\odd;name)", LR"(C:\b)"}},
      {LR"("";.)", {L"."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(quorvane::platform_test::utf8(c.value));
    EXPECT_EQ(quorvane::platform::win32::split_path_variable(c.value), c.folders);
  }
}

TEST(ProgramSearch, FirstFolderHoldingTheProgramWins) {
  TempFolder temp;
  const std::vector<std::wstring> names = {L"own", L"system", L"windows", L"path1", L"path2"};
  for (const auto& name : names) fs::create_directory(temp.path() / name);
  auto folder = [&](const wchar_t* name) { return (temp.path() / name).wstring(); };
  ProgramSearch search{folder(L"own"), folder(L"system"), folder(L"windows"), {folder(L"path1"), folder(L"path2")}};

  struct Case {
    std::vector<std::wstring> holding;  // folders with a cmd.exe
    std::wstring program;
    std::wstring winner;  // empty: not found
  };
  const std::vector<Case> cases = {
      {{L"own", L"system", L"windows", L"path1"}, L"cmd", L"own"},
      {{L"system", L"windows", L"path1"}, L"cmd", L"system"},
      {{L"windows", L"path1"}, L"cmd", L"windows"},
      {{L"path2", L"path1"}, L"cmd", L"path1"},
      {{L"path2"}, L"cmd", L"path2"},
      {{L"path2"}, L"cmd.exe", L"path2"},
      {{L"path2"}, L"CMD.EXE", L"path2"},
      {{}, L"cmd", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(quorvane::platform_test::utf8(c.program + L" in " + (c.winner.empty() ? L"none" : c.winner)));
    for (const auto& name : names) fs::remove(temp.path() / name / L"cmd.exe");
    for (const auto& name : c.holding) quorvane::platform_test::write_file(temp.path() / name / L"cmd.exe", "");
    auto found = quorvane::platform::win32::find_program(c.program, search);
    if (c.winner.empty()) {
      EXPECT_FALSE(found);
    } else {
      ASSERT_TRUE(found);
      EXPECT_EQ(fs::path(*found), temp.path() / c.winner / (c.program == L"CMD.EXE" ? L"CMD.EXE" : L"cmd.exe"));
    }
  }
}

TEST(ProgramSearch, CurrentFolderIsNeverSearched) {
  TempFolder temp;
  quorvane::platform_test::write_file(temp.path() / L"cmd.exe", "");
  fs::create_directory(temp.path() / L"empty");
  wchar_t old_cwd[MAX_PATH + 1];
  GetCurrentDirectoryW(MAX_PATH + 1, old_cwd);
  SetCurrentDirectoryW(temp.path().c_str());
  std::wstring empty = (temp.path() / L"empty").wstring();
  ProgramSearch search{empty, empty, empty, {empty}};

  EXPECT_FALSE(quorvane::platform::win32::find_program(L"cmd", search));
  auto started = quorvane::platform::win32::start_detached(kMicrophoneSettings, search);
  SetCurrentDirectoryW(old_cwd);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().code, ERROR_FILE_NOT_FOUND);
}

TEST(StartDetached, FailsCleanlyWhenNoFolderHoldsTheProgram) {
  auto started = quorvane::platform::win32::start_detached(kMicrophoneSettings, ProgramSearch{});
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().code, ERROR_FILE_NOT_FOUND);
}

// The recording "cmd.exe" built beside this test program stands in for the
// system's: that it is the one started shows the own folder comes first.
class StartRecordingCmd : public ::testing::Test {
 protected:
  void SetUp() override {
    record_ = temp_.path() / L"record.txt";
    SetEnvironmentVariableW(L"QUORVANE_RECORD_TO", record_.c_str());
  }
  void TearDown() override { SetEnvironmentVariableW(L"QUORVANE_RECORD_TO", nullptr); }

  // The command line and start-up flags the recorder got, once it has run.
  std::optional<std::pair<std::wstring, DWORD>> wait_for_record() {
    for (int i = 0; i < 2000 && !fs::exists(record_); ++i) Sleep(10);
    if (!fs::exists(record_)) return std::nullopt;
    std::wstring text = quorvane::platform_test::read_wide_file(record_);
    auto newline = text.find(L'\n');
    if (newline == std::wstring::npos) return std::nullopt;
    DWORD flags = static_cast<DWORD>(std::stoul(text.substr(newline + 1)));
    std::error_code ec;
    fs::remove(record_, ec);
    return std::make_pair(text.substr(0, newline), flags);
  }

  TempFolder temp_;
  fs::path record_;
};

TEST_F(StartRecordingCmd, OwnFolderCmdGetsTheExactCommandLine) {
  ASSERT_TRUE(quorvane::platform::start_detached(kMicrophoneSettings));
  auto record = wait_for_record();
  ASSERT_TRUE(record) << "the cmd.exe beside the test program did not run";
  EXPECT_EQ(record->first, LR"("cmd" /c start ms-settings:privacy-microphone)");

  // A second start is a second process.
  ASSERT_TRUE(quorvane::platform::start_detached(kMicrophoneSettings));
  EXPECT_TRUE(wait_for_record());
}

// This program's import slot of kernel32's `name`, through which every call
// of it from the program's own code goes.
void** import_slot(const char* name) {
  auto* base = reinterpret_cast<std::uint8_t*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name != 0; ++d) {
    if (_stricmp(reinterpret_cast<const char*>(base + d->Name), "kernel32.dll") != 0 || d->OriginalFirstThunk == 0) {
      continue;
    }
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* by_name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), name) == 0) {
        return reinterpret_cast<void**>(&slots->u1.Function);
      }
    }
  }
  return nullptr;
}

using CloseHandleFn = BOOL(WINAPI*)(HANDLE);
CloseHandleFn g_real_close = nullptr;
std::vector<char> g_closed;  // 'p' a process, 't' a thread, 'o' anything else

BOOL WINAPI recording_close(HANDLE handle) {
  g_closed.push_back(GetProcessId(handle) != 0 ? 'p' : GetThreadId(handle) != 0 ? 't' : 'o');
  return g_real_close(handle);
}

// Records, while it lives, what each CloseHandle of this program closes.
class CloseHandleRecorder {
 public:
  CloseHandleRecorder() : slot_(import_slot("CloseHandle")) {
    if (slot_ == nullptr) return;
    g_closed.clear();
    g_closed.reserve(16);
    g_real_close = reinterpret_cast<CloseHandleFn>(*slot_);
    replace(reinterpret_cast<void*>(&recording_close));
  }
  ~CloseHandleRecorder() {
    if (slot_ != nullptr) replace(reinterpret_cast<void*>(g_real_close));
  }
  bool active() const { return slot_ != nullptr; }

 private:
  void replace(void* function) {
    DWORD old = 0;
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
    *slot_ = function;
    VirtualProtect(slot_, sizeof *slot_, old, &old);
  }
  void** slot_;
};

TEST_F(StartRecordingCmd, CopiedStandardHandlesCloseBeforeTheChildsHandles) {
  const DWORD kinds[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  HANDLE saved[3];
  for (int i = 0; i < 3; ++i) saved[i] = GetStdHandle(kinds[i]);
  HANDLE null_file = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
  for (DWORD kind : kinds) SetStdHandle(kind, null_file);
  std::vector<char> closed;
  bool started = false;
  bool recorded = false;
  {
    CloseHandleRecorder recorder;
    recorded = recorder.active();
    started = quorvane::platform::start_detached(kMicrophoneSettings).ok();
    closed = g_closed;
  }
  for (int i = 0; i < 3; ++i) SetStdHandle(kinds[i], saved[i]);
  CloseHandle(null_file);
  ASSERT_TRUE(recorded) << "no import slot for CloseHandle";
  ASSERT_TRUE(started);
  EXPECT_TRUE(wait_for_record());
  EXPECT_EQ(std::string(closed.begin(), closed.end()), "ooopt");
}

TEST_F(StartRecordingCmd, StandardHandlesArePassedOnlyWhenThereAreAny) {
  const DWORD kinds[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  HANDLE saved[3];
  for (int i = 0; i < 3; ++i) saved[i] = GetStdHandle(kinds[i]);

  // Only standard error, then none at all.
  SetStdHandle(STD_INPUT_HANDLE, nullptr);
  SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  HANDLE error_out = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
  SetStdHandle(STD_ERROR_HANDLE, error_out);
  auto with_one = quorvane::platform::start_detached(kMicrophoneSettings);
  auto record_one = wait_for_record();

  SetStdHandle(STD_ERROR_HANDLE, nullptr);
  auto with_none = quorvane::platform::start_detached(kMicrophoneSettings);
  auto record_none = wait_for_record();

  for (int i = 0; i < 3; ++i) SetStdHandle(kinds[i], saved[i]);
  CloseHandle(error_out);

  ASSERT_TRUE(with_one);
  ASSERT_TRUE(record_one);
  EXPECT_NE(record_one->second & STARTF_USESTDHANDLES, 0u);
  ASSERT_TRUE(with_none);
  ASSERT_TRUE(record_none);
  EXPECT_EQ(record_none->second & STARTF_USESTDHANDLES, 0u);
}

}  // namespace
