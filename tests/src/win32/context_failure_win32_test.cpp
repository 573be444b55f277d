// A context that fails during its construction stops start-up: the context
// thread's report, then the fixed line, then status 101.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "config/app_context.hpp"
#include "config/parts.hpp"
#include "platform/fatal.hpp"
#include "platform/thread.hpp"
#include "shell/shell_name.hpp"

namespace {

// The context-thread half of `run`, fed an origin text of the test's choice.
[[noreturn]] void start_with_origin(std::string_view origin) {
  trellis::AssetTable assets = quorvane::assemble_asset_table();
  auto spawned = platform::spawn_named(std::string(trellis::kContextThreadName), 8 * 1024 * 1024,
                                       [assets, origin]() mutable {
                                         return quorvane::detail::build_app_context_from(std::move(assets), origin);
                                       });
  if (!spawned) platform::fatal("unable to create thread with 8MiB stack: " + spawned.error().debug());
  auto joined = std::move(spawned).value().join();
  if (!joined) platform::fatal("failed to join thread: " + joined.error().debug());
  if (!joined.value().has_value()) {
    platform::write_stderr(trellis::kContextFailureLine);
    platform::exit_now(platform::kFatalExitStatus);
  }
  platform::exit_now(0);
}

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

TEST(ContextFailureWin32DeathTest, ABadOriginEndsStartUpWithTheReportTheLineAnd101) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(start_with_origin("not a url"), testing::ExitedWithCode(101),
              AllOf(StartsWith("thread 'trellis-generated-context-create' panicked at "),
                    HasSubstr(":\ncalled `Result::unwrap()` on an `Err` value: InvalidSyntax { position: 3 }\n"),
                    EndsWith("\ngenerated trellis::Context panicked when being created\n")));
}

TEST(ContextFailureWin32DeathTest, WithoutStandardErrorTheStatusIsStill101) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        SetStdHandle(STD_ERROR_HANDLE, nullptr);
        start_with_origin("not a url");
      },
      testing::ExitedWithCode(101), "");
}

TEST(ContextFailureWin32DeathTest, AGoodOriginBuildsTheContext) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(start_with_origin("https://app.quorvane.io"), testing::ExitedWithCode(0), "");
}

}  // namespace
