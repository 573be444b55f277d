// Start-up as `run` does it, under wine: `run_with` is `run`'s own body with
// the context thread's entry given by the test. A context that fails during
// its construction stops start-up: the context thread's report, then the
// fixed line, then status 101.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "config/app_context.hpp"
#include "platform/fatal.hpp"
#include "platform/panic.hpp"
#include "shell/shell_name.hpp"
#include "src/run.hpp"

namespace {

using quorvane::detail::run_with;
using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

trellis::AppContext bad_origin(trellis::AssetTable assets) {
  return quorvane::detail::build_app_context_from(std::move(assets), "not a url");
}

// The real entry builds the context; the process then ends before the shell
// is built, since this build's shell cannot host the web view.
trellis::AppContext built_then_exit(trellis::AssetTable assets) {
  trellis::AppContext context = quorvane::context_thread_entry(std::move(assets));
  quorvane::platform::exit_now(context.config.identifier == "com.quorvane.app" ? 0 : 1);
}

// The stack the context thread was given, as the system reserved it.
trellis::AppContext stack_then_fail(trellis::AssetTable) {
  ULONG_PTR low = 0, high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  quorvane::platform::write_stderr("stack reservation: " + std::to_string(high - low) + " bytes\n");
  throw quorvane::platform::Panic("measured", std::source_location::current());
}

TEST(ContextFailureWin32DeathTest, ABadOriginEndsStartUpWithTheReportTheLineAnd101) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(run_with(bad_origin), testing::ExitedWithCode(101),
              AllOf(StartsWith("thread 'trellis-generated-context-create' panicked at "),
                    HasSubstr(":\ncalled `Result::unwrap()` on an `Err` value: InvalidSyntax { position: 3 }\n"),
                    EndsWith("\ngenerated trellis::Context panicked when being created\n")));
}

TEST(ContextFailureWin32DeathTest, WithoutStandardErrorTheStatusIsStill101) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        SetStdHandle(STD_ERROR_HANDLE, nullptr);
        run_with(bad_origin);
      },
      testing::ExitedWithCode(101), "");
}

TEST(ContextFailureWin32DeathTest, TheRealEntryBuildsTheContext) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(run_with(built_then_exit), testing::ExitedWithCode(0), "");
}

TEST(ContextFailureWin32DeathTest, TheContextThreadReservesEightMiB) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(run_with(stack_then_fail), testing::ExitedWithCode(101),
              AllOf(StartsWith("stack reservation: 8388608 bytes\nthread 'trellis-generated-context-create' "),
                    EndsWith("\ngenerated trellis::Context panicked when being created\n")));
}

}  // namespace
