// The command as a page's call reaches it: the program it starts, with its
// command line, and its reply. The recording "cmd.exe" built beside this
// test program is found first, in the program's own folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "src/open_mic_settings.hpp"
#include "tests/platform/win32_test_support.hpp"
#include "tests/support/test_app.hpp"

namespace {

namespace fs = std::filesystem;

TEST(OpenMicSettingsWin32, StartsTheSettingsPageThroughTheInterpreterAndRepliesNull) {
  quorvane::platform_test::TempFolder temp;
  const fs::path record = temp.path() / L"record.txt";
  SetEnvironmentVariableW(L"QUORVANE_RECORD_TO", record.c_str());
  auto app = trellis::testing::built_app([](trellis::CommandInvocation) { return false; });
  ASSERT_TRUE(app);

  const std::vector<trellis::CommandReply> replies = trellis::testing::run_command(
      *app, quorvane::open_mic_settings, "open_mic_settings", nlohmann::json{{"ignored", true}});

  // Polled for the record's first line itself: the file may be there, and
  // still be held by its writer, before it can be read.
  std::wstring text;
  for (int i = 0; i < 2000; ++i) {
    text = quorvane::platform_test::read_wide_file(record);
    if (text.find(L'\n') != std::wstring::npos) break;
    Sleep(10);
  }
  SetEnvironmentVariableW(L"QUORVANE_RECORD_TO", nullptr);
  ASSERT_NE(text.find(L'\n'), std::wstring::npos) << "the cmd.exe beside the test program did not run";
  EXPECT_EQ(text.substr(0, text.find(L'\n')), LR"("cmd" /c start ms-settings:privacy-microphone)");
  EXPECT_EQ(replies, std::vector<trellis::CommandReply>{trellis::CommandReply::ok(nullptr)});
}

}  // namespace
