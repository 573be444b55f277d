/*
 * Tests Windows process starting: build_command_line quoting, split_path_variable splitting,
 * find_program's folder order over a ProgramSearch, and start_detached's failure and success. The
 * success tests rely on a recording cmd.exe beside the test binary that writes its command line
 * and start-up flags to the file named by QUORVANE_RECORD_TO, which the StartRecordingCmd fixture
 * sets for each start. Two tests hook import slots, one for CreateProcess and one for CloseHandle,
 * to see exactly what is asked of the system and in what order.
 */
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process.hpp"
#include "platform/win32/command_line.hpp"
#include "src/open_mic_settings.hpp"
#include "tests/platform/create_process_recorder_win32.hpp"
#include "tests/platform/win32/import_hook.hpp"
#include "tests/platform/win32_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::platform::ProcessSpec;
using quorvane::platform::win32::ProgramSearch;
using quorvane::platform_test::CmdRecord;
using quorvane::platform_test::TempFolder;

// The program's own: what "open_mic_settings" starts.
const ProcessSpec& kMicrophoneSettings = quorvane::mic_settings_process();
// The line expected for kMicrophoneSettings: the program is always quoted, the plain arguments are
// not.
constexpr std::wstring_view kSettingsLine = LR"("cmd" /c start ms-settings:privacy-microphone)";

TEST(CommandLine, QuotesTheProgramAndOnlyArgumentsThatNeedIt) {
  struct Case {
    std::wstring program;
    std::vector<std::wstring> args;
    std::wstring expected;
  };
  const std::vector<Case> cases = {
      {L"cmd",
       {L"/c", L"start", L"ms-settings:privacy-microphone"},
       LR"("cmd" /c start ms-settings:privacy-microphone)"},
      {L"cmd", {}, LR"("cmd")"},
      {L"my tool", {L""}, LR"("my tool" "")"},
      {L"cmd", {L"two words", L"tab\there", L"plain"}, L"\"cmd\" \"two words\" \"tab\there\" plain"},
      {L"cmd",
       {LR"(say "hi")", LR"(a\"b)", LR"(C:\dir\)", LR"(C:\my dir\)"},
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
  // A quote in the program name, or a zero character anywhere, cannot be carried into the line as
  // given, so building fails instead.
  EXPECT_FALSE(quorvane::platform::win32::build_command_line(L"c\"md", {}));
  EXPECT_FALSE(quorvane::platform::win32::build_command_line(std::wstring(L"cmd\0x", 5), {}));
  EXPECT_FALSE(quorvane::platform::win32::build_command_line(L"cmd", {std::wstring(L"a\0b", 3)}));
}

TEST(PathVariable, SplitsOnSemicolonsOutsideQuotes) {
  struct Case {
    std::wstring value;
    std::vector<std::wstring> folders;
  };
  // Empty segments from leading, doubled or trailing semicolons are dropped; quotes shield a
  // semicolon and are then removed, so "" alone yields nothing and leaves "." as the only folder.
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
  // Searched in this order: own folder, system folder, windows folder, then the PATH folders in
  // their listed order.
  ProgramSearch search{folder(L"own"), folder(L"system"), folder(L"windows"), {folder(L"path1"), folder(L"path2")}};

  struct Case {
    std::vector<std::wstring> holding;  // folders with a cmd.exe
    std::wstring program;
    std::wstring winner;  // empty: not found
  };
  // The earliest folder holding the file wins, e.g. path1 over path2 even when path2 is listed
  // first in holding; "cmd" gets ".exe" added, and a name already ending in ".exe" in any case is
  // looked up as spelled.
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
    // The folders are shared by every case, so every cmd.exe is removed before a case places its
    // own.
    for (const auto& name : names) fs::remove(temp.path() / name / L"cmd.exe");
    for (const auto& name : c.holding) quorvane::platform_test::write_file(temp.path() / name / L"cmd.exe", "");
    auto found = quorvane::platform::win32::find_program(c.program, search);
    if (c.winner.empty()) {
      EXPECT_FALSE(found);
    } else {
      ASSERT_TRUE(found);
      // The found path keeps the spelling asked for, CMD.EXE in that case, even though the file
      // was written as cmd.exe.
      EXPECT_EQ(fs::path(*found), temp.path() / c.winner / (c.program == L"CMD.EXE" ? L"CMD.EXE" : L"cmd.exe"));
    }
  }
}

// cmd.exe lies only in the current folder and every search folder is empty, so both the search and
// a start must fail with ERROR_FILE_NOT_FOUND.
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
  // The current folder is restored before any assert, so a failure cannot leave the process inside
  // the folder TempFolder removes.
  SetCurrentDirectoryW(old_cwd);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().code, ERROR_FILE_NOT_FOUND);
}

TEST(StartDetached, FailsCleanlyWhenNoFolderHoldsTheProgram) {
  // An empty ProgramSearch names no folders at all, so nothing can be found.
  auto started = quorvane::platform::win32::start_detached(kMicrophoneSettings, ProgramSearch{});
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().code, ERROR_FILE_NOT_FOUND);
}

// The recording "cmd.exe" built beside this test program stands in for the
// system's: that it is the one started shows the own folder comes first.
class StartRecordingCmd : public ::testing::Test {
 protected:
  // Clears the variable so later tests do not inherit this fixture's record path.
  void TearDown() override { SetEnvironmentVariableW(L"QUORVANE_RECORD_TO", nullptr); }

  // Starts the program's own process with a record file of its own, and
  // gives what the recorder was started with once it has written it all.
  std::optional<CmdRecord> start_and_record() {
    // A numbered record file per start keeps the second start's record apart from the first.
    const fs::path record = temp_.path() / (L"record-" + std::to_wstring(++starts_) + L".txt");
    SetEnvironmentVariableW(L"QUORVANE_RECORD_TO", record.c_str());
    // No ProgramSearch is given, so the real folders are used; the recorder beside the test binary
    // is found because the own folder comes first.
    started_ = quorvane::platform::start_detached(kMicrophoneSettings).ok();
    if (!started_) return std::nullopt;
    return quorvane::platform_test::wait_for_cmd_record(record);
  }

  TempFolder temp_;
  int starts_ = 0;
  bool started_ = false;  // the last start's outcome
};

TEST_F(StartRecordingCmd, OwnFolderCmdGetsTheExactCommandLine) {
  auto record = start_and_record();
  ASSERT_TRUE(started_);
  ASSERT_TRUE(record) << "the cmd.exe beside the test program did not run";
  EXPECT_EQ(record->command_line, kSettingsLine);

  // A second start is a second process.
  auto second = start_and_record();
  ASSERT_TRUE(started_);
  ASSERT_TRUE(second) << "the second start did not run the cmd.exe";
  EXPECT_EQ(second->command_line, kSettingsLine);
}

// The folder of this test program, where the recording "cmd.exe" lies.
fs::path own_folder() {
  wchar_t path[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  // n is the count of characters written, so the string does not depend on a terminator.
  return fs::path(std::wstring(path, n)).parent_path();
}

// The call to the system itself, for the standard handles a program may
// have: the child cannot show all of it (under wine it writes through the
// handles it is given even when inheritance is off), so the recorder in the
// import slot sees what the program asks, and passes the call on.
TEST_F(StartRecordingCmd, TheSystemIsAskedForAPlainStartWithInheritedCopiesOfTheStandardHandles) {
  const DWORD kinds[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  HANDLE saved[3];
  for (int i = 0; i < 3; ++i) saved[i] = GetStdHandle(kinds[i]);
  // One file object per kind, so a handle passed in the wrong place shows.
  HANDLE own[3];
  for (HANDLE& h : own) {
    h = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                    nullptr);
  }
  struct Case {
    const char* name;
    std::array<bool, 3> present;  // input, output, error
  };
  const Case cases[] = {
      {"all three", {true, true, true}},
      {"only standard error", {false, false, true}},
      {"only standard input", {true, false, false}},
      {"none", {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A kind that is absent in this case is set to null.
    for (std::size_t i = 0; i < 3; ++i) SetStdHandle(kinds[i], c.present[i] ? own[i] : nullptr);
    std::optional<CmdRecord> record;
    std::vector<quorvane::platform_test::CreateProcessCall> calls;
    {
      // The recorder lives only inside this block, so the hook is gone before the standard handles
      // are restored and the checks run.
      quorvane::platform_test::CreateProcessRecorder recorder;
      record = start_and_record();
      EXPECT_TRUE(recorder.wait_for_children());
      calls = recorder.recorded();
    }
    for (int i = 0; i < 3; ++i) SetStdHandle(kinds[i], saved[i]);

    ASSERT_TRUE(started_);
    // Exactly one CreateProcess call: a start spawns nothing besides the program itself.
    ASSERT_EQ(calls.size(), 1u);
    const auto& call = calls[0];
    // The full path of the found cmd.exe is passed as the application, leaving the system no
    // search of its own.
    EXPECT_EQ(call.application, (own_folder() / L"cmd.exe").wstring());
    EXPECT_EQ(call.command_line, kSettingsLine);
    EXPECT_FALSE(call.process_attributes);
    EXPECT_FALSE(call.thread_attributes);
    // Handles are inherited, but no attributes, environment or current folder are given, so the
    // child takes the parent's environment and folder.
    EXPECT_EQ(call.inherit_handles, TRUE);
    EXPECT_EQ(call.creation_flags, DWORD{CREATE_UNICODE_ENVIRONMENT});
    EXPECT_FALSE(call.environment);
    EXPECT_FALSE(call.current_directory);

    const bool any = c.present[0] || c.present[1] || c.present[2];
    EXPECT_EQ(call.startup.cb, sizeof(STARTUPINFOW));
    // STARTF_USESTDHANDLES is set only when at least one standard handle exists; "only standard
    // error" sets it with input and output null, "none" leaves the flags zero.
    EXPECT_EQ(call.startup.dwFlags, any ? DWORD{STARTF_USESTDHANDLES} : DWORD{0});
    STARTUPINFOW rest = call.startup;  // everything else is left at zero
    rest.cb = 0;
    rest.dwFlags = 0;
    rest.hStdInput = rest.hStdOutput = rest.hStdError = nullptr;
    const STARTUPINFOW zero{};
    // With the checked fields cleared, a byte-wise match against a zeroed struct proves no other
    // field was set.
    EXPECT_EQ(std::memcmp(&rest, &zero, sizeof rest), 0);
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const auto& passed = call.handles[i];
      if (!c.present[i]) {
        EXPECT_EQ(passed.value, nullptr);
        continue;
      }
      EXPECT_NE(passed.value, nullptr);
      // Differs from own[i], is inheritable, yet is the same object: a duplicate made inheritable,
      // not the original handle.
      EXPECT_NE(passed.value, own[i]) << "the program's own handle, not an inheritable copy";
      EXPECT_TRUE(passed.inheritable);
      EXPECT_TRUE(passed.same_object) << "not a copy of the program's own handle of this kind";
    }

    // And the child ran with just that.
    ASSERT_TRUE(record) << "the cmd.exe beside the test program did not run";
    EXPECT_EQ(record->command_line, kSettingsLine);
    // Only the standard-handles bit is compared, the bit the call above was checked to set or
    // leave clear.
    EXPECT_EQ(record->startup_flags & STARTF_USESTDHANDLES, call.startup.dwFlags & STARTF_USESTDHANDLES);
  }
  for (HANDLE h : own) CloseHandle(h);
}

using CloseHandleFn = BOOL(WINAPI*)(HANDLE);
// Globals, because the hook is a plain function pointer that carries no context of its own.
CloseHandleFn g_real_close = nullptr;
std::vector<char> g_closed;  // 'p' a process, 't' a thread, 'o' anything else

BOOL WINAPI recording_close(HANDLE handle) {
  // GetProcessId and GetThreadId give nonzero only for a handle of their kind, which classifies
  // each close before it is passed on to the real CloseHandle.
  g_closed.push_back(GetProcessId(handle) != 0 ? 'p' : GetThreadId(handle) != 0 ? 't' : 'o');
  return g_real_close(handle);
}

// Records, while it lives, what each CloseHandle of this program closes.
class CloseHandleRecorder {
 public:
  CloseHandleRecorder() {
    g_closed.clear();
    // Room for 16 entries is reserved before the hook becomes active.
    g_closed.reserve(16);
    // hook_ is built before this body runs, so the real CloseHandle is already known here.
    g_real_close = hook_.real();
  }
  bool active() const { return hook_.active(); }

 private:
  quorvane::platform_test::ImportHook<CloseHandleFn> hook_{"kernel32.dll", "CloseHandle", &recording_close};
};

TEST_F(StartRecordingCmd, CopiedStandardHandlesCloseBeforeTheChildsHandles) {
  const DWORD kinds[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  HANDLE saved[3];
  for (int i = 0; i < 3; ++i) saved[i] = GetStdHandle(kinds[i]);
  HANDLE null_file = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
  // All three kinds share one NUL handle, so each copy made for them closes as a plain 'o'.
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
  // Three copied standard handles close first, then the child's process handle, then its thread
  // handle.
  EXPECT_EQ(std::string(closed.begin(), closed.end()), "ooopt");
}

}  // namespace
