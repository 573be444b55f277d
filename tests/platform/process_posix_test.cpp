/*
 * Tests start_detached on POSIX by placing a shell-script recorder where the search should find
 * it, steering PATH and QUORVANE_RECORD_TO through ScopedVariable, and reading back what the
 * started program wrote. The recorder writes its tag and arguments to a ".part" file and renames
 * it, so wait_for_record only ever sees a complete record. The tests check that arguments arrive
 * unchanged, that the executable's own folder is searched before PATH, that a missing program
 * fails with ENOENT, and that no child is left to reap.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process.hpp"
#include "tests/platform/posix_test_folder.hpp"
#include "tests/support/scoped_variable.hpp"

namespace {

using quorvane::testing::ScopedVariable;

namespace fs = std::filesystem;
using quorvane::platform::ProcessSpec;
using quorvane::platform::start_detached;
using quorvane::platform_test::TempFolder;

// Reads the /proc/self/exe link, so this relies on a /proc file system; the result is the folder
// holding the running test binary.
fs::path own_folder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// A program that writes `tag` and then each of its arguments, each ended by
// a zero byte, to the file named by QUORVANE_RECORD_TO.
void write_recorder(const fs::path& at, const std::string& tag) {
  // The tag is pasted between single quotes in the script, while the arguments reach printf
  // through "$@", so the shell never splits or expands them; printf repeats '%s\0' for every word,
  // ending each with a zero byte.
  quorvane::platform_test::write_file(at,
                                      "#!/bin/sh\n"
                                      "printf '%s\\0' '" +
                                          tag +
                                          "' \"$@\" > \"$QUORVANE_RECORD_TO.part\"\n"
                                          "/bin/mv \"$QUORVANE_RECORD_TO.part\" \"$QUORVANE_RECORD_TO\"\n");
  // Replaces the mode with read, write and execute for the owner only, which is enough for the
  // script to be run.
  fs::permissions(at, fs::perms::owner_all);
}

// What the recorder wrote: its tag, then its arguments. Waits until the
// started program has written it; nullopt if it never does.
std::optional<std::vector<std::string>> wait_for_record(const fs::path& file) {
  // Polls up to 1000 times at 10 ms, about ten seconds; since the recorder renames its finished
  // ".part" file, the final name existing means the record is whole.
  for (int i = 0; i < 1000 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!fs::exists(file)) return std::nullopt;
  std::string raw = quorvane::platform_test::read_file(file);
  std::vector<std::string> words;
  // Each word ends at its own zero byte, so empty arguments survive: "path\0\0x\0" gives {"path",
  // "", "x"}; bytes after the last zero are dropped.
  for (std::size_t at = 0; at < raw.size();) {
    auto end = raw.find('\0', at);
    if (end == std::string::npos) break;
    words.push_back(raw.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// The process id keeps concurrent test runs from writing the same script name, which matters most
// beside the shared test binary.
std::string unique_name(const char* stem) { return std::string(stem) + "-" + std::to_string(::getpid()); }

TEST(StartDetached, ProgramFoundInPathGetsExactlyItsArguments) {
  TempFolder temp;
  fs::path bin = temp.path() / "bin";
  fs::create_directory(bin);
  std::string name = unique_name("recorder");
  write_recorder(bin / name, "path");
  // The missing folder and the empty entry come first, so the program is found only in the third
  // entry, bin.
  ScopedVariable path("PATH", "/nonexistent::" + bin.string());

  // Spaces, tabs, quotes, "$(...)", "*" and backslashes must all reach the program as given, which
  // shows no shell reads them on the way.
  const std::vector<std::vector<std::string>> arg_lists = {
      {"/c", "start", "ms-settings:privacy-microphone"},
      {},
      {"", "two words", "tab\there", "quote\"d", "$(not run)", "*", "back\\slash"},
  };
  int round = 0;
  for (const auto& args : arg_lists) {
    SCOPED_TRACE(round);
    // A record file per round keeps a late write from one round from satisfying the next round's
    // wait.
    fs::path record = temp.path() / ("record-" + std::to_string(round++));
    ScopedVariable record_to("QUORVANE_RECORD_TO", record.string());

    auto started = start_detached(ProcessSpec{name, args});
    ASSERT_TRUE(started) << started.error().display();

    std::vector<std::string> expected = {"path"};
    expected.insert(expected.end(), args.begin(), args.end());
    EXPECT_EQ(wait_for_record(record), expected);
  }
}

TEST(StartDetached, OwnExecutableFolderComesBeforePath) {
  TempFolder temp;
  fs::path bin = temp.path() / "bin";
  fs::create_directory(bin);
  std::string name = unique_name("recorder-own");
  fs::path beside = own_folder() / name;
  write_recorder(beside, "own");
  write_recorder(bin / name, "path");
  ScopedVariable path("PATH", bin.string());
  fs::path record = temp.path() / "record";
  ScopedVariable record_to("QUORVANE_RECORD_TO", record.string());

  auto started = start_detached(ProcessSpec{name, {"x"}});
  // The script beside the test binary is removed before the asserts, so a failed assert cannot
  // leave it there.
  auto words = wait_for_record(record);
  fs::remove(beside);

  ASSERT_TRUE(started) << started.error().display();
  EXPECT_EQ(words, (std::vector<std::string>{"own", "x"}));
}

TEST(StartDetached, ProgramNotFoundIsAnError) {
  TempFolder temp;
  std::string name = unique_name("recorder-cwd");
  // A program in the current folder is found only when PATH names that folder.
  write_recorder(temp.path() / name, "cwd");
  fs::path old_cwd = fs::current_path();
  fs::current_path(temp.path());

  // Empty, separators only, a missing folder, and a missing folder inside the temporary one: none
  // names the current folder, so each must fail with ENOENT.
  const std::vector<std::string> paths = {"", ":", "/nonexistent", (temp.path() / "absent").string()};
  for (const auto& value : paths) {
    SCOPED_TRACE("PATH=" + value);
    ScopedVariable path("PATH", value);
    auto started = start_detached(ProcessSpec{name, {}});
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().code, ENOENT);
  }
  // An empty program name must fail as well; its error code is not checked.
  auto unnamed = start_detached(ProcessSpec{"", {}});
  EXPECT_FALSE(unnamed);
  fs::current_path(old_cwd);
}

TEST(StartDetached, LeavesNoChildBehind) {
  TempFolder temp;
  std::string name = unique_name("recorder");
  write_recorder(temp.path() / name, "path");
  ScopedVariable path("PATH", temp.path().string());
  fs::path record = temp.path() / "record";
  ScopedVariable record_to("QUORVANE_RECORD_TO", record.string());

  ASSERT_TRUE(start_detached(ProcessSpec{name, {}}));
  ASSERT_TRUE(wait_for_record(record));
  // Neither the program nor anything started for it is a child of ours, so
  // nothing can stay behind as a zombie.
  int status = 0;
  // With WNOHANG, waitpid(-1) gives -1 and ECHILD only when this process has no children at all; a
  // running or unreaped child would give 0 or its pid.
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
