// A construction that fails releases everything it built and reports once.
#include <gtest/gtest.h>

#include <string>

#include "config/app_context.hpp"
#include "config/parts.hpp"
#include "platform/panic.hpp"
#include "platform/thread.hpp"
#include "shell/shell_name.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Under AddressSanitizer, asks LeakSanitizer for a leak check that reports without ending the
// process; zero means no leak was found.
#define QUORVANE_LEAK_CHECK() EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0)
#else
// Without the sanitizer the check does nothing.
#define QUORVANE_LEAK_CHECK() (void)0
#endif

namespace {

TEST(ContextFailure, BadOriginRaisesUnwrapPanicAndLeaksNothing) {
  // Each text must fail to parse as an origin, from plain words to an out-of-range port.
  for (const char* bad : {"not a url", "https://", "://missing-scheme", "https://host:99999/"}) {
    try {
      (void)quorvane::detail::build_app_context_from(quorvane::assemble_asset_table(), bad);
      ADD_FAILURE() << bad << " parsed";
    } catch (const quorvane::platform::Panic& panic) {
      EXPECT_TRUE(panic.message().starts_with("called `Result::unwrap()` on an `Err` value: ")) << panic.message();
      // The panic carries a source location with a real line.
      EXPECT_GT(panic.where().line(), 0u);
    }
  }
  QUORVANE_LEAK_CHECK();
}

TEST(ContextFailure, ThreadReportsNamingItselfAndJoinYieldsNothing) {
  testing::internal::CaptureStderr();
  // Uses the same thread name and 8 MiB stack as the program's own context thread.
  auto spawned = quorvane::platform::spawn_named(std::string(trellis::kContextThreadName), 8 * 1024 * 1024, [] {
    return quorvane::detail::build_app_context_from(quorvane::assemble_asset_table(), "no origin");
  });
  ASSERT_TRUE(spawned.ok());
  auto joined = std::move(spawned).value().join();
  std::string report = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(joined.ok());
  // The panic ended the thread: the join itself succeeds but yields no context.
  EXPECT_FALSE(joined.value().has_value());
  // The thread layer writes the report to stderr, which is captured here.
  EXPECT_TRUE(report.starts_with("thread '" + std::string(trellis::kContextThreadName) + "' panicked at ")) << report;
  EXPECT_NE(report.find("called `Result::unwrap()` on an `Err` value: "), std::string::npos) << report;
  EXPECT_TRUE(report.ends_with("\n"));
  QUORVANE_LEAK_CHECK();
}

TEST(ContextFailure, GoodContextMovesWholeThroughTheJoin) {
  auto spawned = quorvane::platform::spawn_named(std::string(trellis::kContextThreadName), 8 * 1024 * 1024,
                                                 [assets = quorvane::assemble_asset_table()]() mutable {
                                                   return quorvane::context_thread_entry(std::move(assets));
                                                 });
  ASSERT_TRUE(spawned.ok());
  auto joined = std::move(spawned).value().join();
  ASSERT_TRUE(joined.ok());
  ASSERT_TRUE(joined.value().has_value());
  EXPECT_EQ(joined.value()->config.identifier, "com.quorvane.app");
}

}  // namespace
