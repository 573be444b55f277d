// The command as a page's call reaches it: the program it starts, with its
// arguments, and its reply. A recording "cmd" on PATH stands in for the
// interpreter.
#include "src/open_mic_settings.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scoped_variable.hpp"
#include "tests/support/test_app.hpp"

namespace {

namespace fs = std::filesystem;

// A script named cmd, put first on PATH, writes each argument it gets on its own line to a record
// file; the test runs the command and compares those lines with the expected arguments.
TEST(OpenMicSettings, StartsTheSettingsPageThroughTheInterpreterAndRepliesNull) {
  const fs::path folder = fs::temp_directory_path() / ("quorvane-mic-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path record = folder / "record";
  {
    std::ofstream script(folder / "cmd");
    // The script writes to a .part file and then renames it, so the poll below sees the record
    // only once it is complete.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string() << ".part'\nmv '"
           << record.string() << ".part' '" << record.string() << "'\n";
  }
  // owner_all includes the execute bit the script needs to run from PATH.
  fs::permissions(folder / "cmd", fs::perms::owner_all);
  const char* old_path = std::getenv("PATH");
  std::optional<quorvane::testing::ScopedVariable> path(std::in_place, "PATH",
                                                        folder.string() + ":" + (old_path != nullptr ? old_path : ""));

  auto app = trellis::testing::built_app([](trellis::CommandInvocation) { return false; });
  ASSERT_TRUE(app);
  const std::vector<trellis::CommandReply> replies = trellis::testing::run_command(
      *app, quorvane::open_mic_settings, "open_mic_settings", nlohmann::json{{"ignored", true}});
  // PATH is restored straight after the call so later tests find the real programs.
  path.reset();

  // Polls up to 1000 times 10 ms, about 10 s, since the reply can arrive before the script has
  // written its record.
  for (int i = 0; i < 1000 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ostringstream args;
  args << std::ifstream(record).rdbuf();
  fs::remove_all(folder);
  EXPECT_EQ(args.str(), "/c\nstart\nms-settings:privacy-microphone\n");
  EXPECT_EQ(replies, std::vector<trellis::CommandReply>{trellis::CommandReply::ok(nullptr)});
}

}  // namespace
