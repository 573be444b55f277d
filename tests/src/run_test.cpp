// `run`'s own body with the context thread's entry given by the test: the
// thread it starts for the construction, as the system made it.
#include <pthread.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/fatal.hpp"
#include "platform/panic.hpp"
#include "src/run.hpp"

namespace {

// Reports the stack the context thread was given, then fails the construction.
trellis::AppContext stack_then_fail(trellis::AssetTable) {
  pthread_attr_t attr;
  std::size_t size = 0;
  pthread_getattr_np(pthread_self(), &attr);
  pthread_attr_getstacksize(&attr, &size);
  pthread_attr_destroy(&attr);
  quorvane::platform::write_stderr("stack reservation: " + std::to_string(size) + " bytes\n");
  throw quorvane::platform::Panic("measured", std::source_location::current());
}

TEST(RunDeathTest, TheContextThreadReservesEightMiB) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(quorvane::detail::run_with(stack_then_fail), testing::ExitedWithCode(101),
              testing::StartsWith("stack reservation: 8388608 bytes\nthread 'trellis-generated-context-create' "));
}

}  // namespace
