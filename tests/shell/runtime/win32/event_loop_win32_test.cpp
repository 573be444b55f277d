// The Win32 message loop: only on the first thread, and how it ends.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "config/app_context.hpp"
#include "config/parts.hpp"
#include "platform/thread.hpp"
#include "shell/builder.hpp"
#include "shell/runtime/backend.hpp"
#include "shell/runtime/win32/event_loop_win32.hpp"
#include "tests/support/test_app.hpp"

namespace {

// The real context without its windows, and a setup hook of the test's.
[[noreturn]] void run_shell(trellis::SetupHook hook) {
  // The window list is emptied so the shell starts its loop with no window to create. run only
  // returns on a failure, which is printed and turned into exit code 3 so it cannot pass for the 0
  // or 101 the death tests expect.
  trellis::AppContext context = quorvane::build_app_context(quorvane::assemble_asset_table());
  context.config.app_settings.windows.clear();
  trellis::Builder builder;
  builder.setup(std::move(hook));
  trellis::ShellError error = std::move(builder).run(std::move(context));
  std::fprintf(stderr, "run returned: %s\n", error.debug().c_str());
  std::_Exit(3);
}

TEST(EventLoopWin32, IsRefusedOnAnyThreadButTheFirst) {
  // create_event_loop runs on a freshly spawned thread, so the joined result must be an EventLoop
  // error rather than a loop.
  auto spawned =
      quorvane::platform::spawn_named("other", 1024 * 1024, [] { return trellis::runtime::create_event_loop(); });
  ASSERT_TRUE(spawned.ok());
  auto joined = std::move(spawned).value().join();
  ASSERT_TRUE(joined.ok() && joined.value().has_value());
  ASSERT_FALSE(joined.value()->ok());
  EXPECT_EQ(joined.value()->error().kind, "EventLoop");
}

TEST(EventLoopWin32DeathTest, AQuitMessageEndsTheProcessWith0) {
  // The threadsafe style re-runs the test binary for the child, so each shell starts fresh in a
  // process of its own.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(run_shell([](trellis::App&) -> quorvane::platform::Status<trellis::ShellError> {
                // Posting WM_QUIT from the setup hook means the loop's first read ends it, and the
                // process exits with that quit code, 0.
                PostQuitMessage(0);
                return quorvane::platform::Unit{};
              }),
              testing::ExitedWithCode(0), "");
}

TEST(EventLoopWin32DeathTest, ASetupErrorIsFatalWith101) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(run_shell([](trellis::App&) -> quorvane::platform::Status<trellis::ShellError> {
                return quorvane::platform::Err{trellis::ShellError{"Setup", "the hook says no"}};
              }),
              testing::ExitedWithCode(101), testing::HasSubstr("\nFailed to setup app: the hook says no\n"));
}

// Stands in for GetMessageW when the queue cannot be read.
BOOL WINAPI failing_get_message(LPMSG, HWND, UINT, UINT) {
  // The error code set here is the one the fatal message reports, seen as code 6 in the expected
  // text.
  SetLastError(ERROR_INVALID_HANDLE);
  return -1;
}

TEST(EventLoopWin32DeathTest, AFailedReadIsFatalWith101) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  // pump_messages takes its reader as a parameter, so the failing stub stands in for GetMessageW;
  // its -1 must end the process with 101.
  EXPECT_EXIT(
      {
        auto app = trellis::testing::built_app([](trellis::CommandInvocation) { return false; });
        if (!app) std::_Exit(3);
        trellis::runtime::win32::pump_messages(*app, failing_get_message);
      },
      testing::ExitedWithCode(101), testing::HasSubstr("\nthe message loop could not read its queue: Os { code: 6, "));
}

}  // namespace
