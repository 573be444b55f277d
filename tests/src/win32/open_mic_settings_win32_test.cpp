// The command as a page's call reaches it: the program it starts, with its
// command line, and its reply. The recording "cmd.exe" built beside this
// test program is found first, in the program's own folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "src/open_mic_settings.hpp"
#include "tests/platform/create_process_recorder_win32.hpp"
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

  std::vector<quorvane::platform_test::CreateProcessCall> calls;
  std::vector<trellis::CommandReply> replies;
  {
    quorvane::platform_test::CreateProcessRecorder recorder;
    replies = trellis::testing::run_command(*app, quorvane::open_mic_settings, "open_mic_settings",
                                            nlohmann::json{{"ignored", true}});
    calls = recorder.recorded();
  }
  const auto text = quorvane::platform_test::wait_for_cmd_record(record);
  SetEnvironmentVariableW(L"QUORVANE_RECORD_TO", nullptr);
  EXPECT_EQ(replies, std::vector<trellis::CommandReply>{trellis::CommandReply::ok(nullptr)});
  ASSERT_TRUE(text) << "the cmd.exe beside the test program did not run";
  EXPECT_EQ(text->command_line, LR"("cmd" /c start ms-settings:privacy-microphone)");

  // One start, asked with inherited handles and no creation flag of the
  // program's own beyond the environment's encoding.
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_TRUE(calls[0].application);
  EXPECT_EQ(fs::path(*calls[0].application).filename(), L"cmd.exe");
  EXPECT_EQ(calls[0].inherit_handles, TRUE);
  EXPECT_EQ(calls[0].creation_flags, DWORD{CREATE_UNICODE_ENVIRONMENT});
}

}  // namespace
