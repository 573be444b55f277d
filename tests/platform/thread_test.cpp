// Named threads: the stack they reserve, the names they carry.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>
#include <string>

#include "platform/fatal.hpp"
#include "platform/panic.hpp"
#include "platform/thread.hpp"

namespace {

// 8 MiB, the stack each spawned thread asks for.
constexpr std::size_t kStack = 8 * 1024 * 1024;
// Longer than 15 characters, so the name the kernel keeps is cut.
constexpr const char* kName = "trellis-generated-context-create";

// Touches about `bytes` of stack, a page at a time, and can't be folded away.
[[gnu::noinline]] std::size_t burn_stack(std::size_t bytes) {
  // Each level holds a 4096-byte volatile frame and recurses until `bytes` is covered: 5 MiB takes
  // 1280 levels, all on the thread's stack.
  volatile char frame[4096];
  frame[0] = static_cast<char>(bytes);
  if (bytes <= sizeof frame) return frame[0] != 0 ? 1 : 0;
  return burn_stack(bytes - sizeof frame) + static_cast<std::size_t>(frame[0] & 1);
}

TEST(NamedThread, RunsWithTheReservedStack) {
  // Far more than the 1 MiB the main thread may have, well inside 8 MiB.
  auto spawned = quorvane::platform::spawn_named(kName, kStack, [] {
    burn_stack(5 * 1024 * 1024);
    pthread_attr_t attr;
    std::size_t size = 0;
    // Reads the running thread's actual stack attributes, so the size reported is the one it got,
    // which must be at least kStack.
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
    return size;
  });
  ASSERT_TRUE(spawned.ok());
  auto joined = std::move(spawned).value().join();
  ASSERT_TRUE(joined.ok());
  ASSERT_TRUE(joined.value().has_value());
  EXPECT_GE(*joined.value(), kStack);
}

TEST(NamedThread, KernelNameIsCutFullNameIsKept) {
  auto spawned = quorvane::platform::spawn_named(kName, kStack, [] {
    char kernel[32] = {};
    pthread_getname_np(pthread_self(), kernel, sizeof kernel);
    return std::make_pair(std::string(kernel), std::string(quorvane::platform::current_thread_name()));
  });
  ASSERT_TRUE(spawned.ok());
  auto joined = std::move(spawned).value().join();
  ASSERT_TRUE(joined.ok() && joined.value().has_value());
  // The kernel name keeps only the first 15 characters, while current_thread_name keeps the whole
  // name.
  EXPECT_EQ(joined.value()->first, std::string(kName).substr(0, 15));
  EXPECT_EQ(joined.value()->second, kName);
  // The thread running the tests reports the name "main".
  EXPECT_EQ(quorvane::platform::current_thread_name(), "main");
}

TEST(NamedThread, PanicIsReportedAndJoinGivesNothing) {
  testing::internal::CaptureStderr();
  auto spawned = quorvane::platform::spawn_named(
      kName, kStack, []() -> int { throw quorvane::platform::Panic("it broke", std::source_location::current()); });
  ASSERT_TRUE(spawned.ok());
  // The thrown Panic does not escape: join still succeeds but holds no value, and standard error
  // gets the report with the thread's name, location and message.
  auto joined = std::move(spawned).value().join();
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(joined.ok());
  EXPECT_FALSE(joined.value().has_value());
  EXPECT_TRUE(err.starts_with(std::string("thread '") + kName + "' panicked at ")) << err;
  EXPECT_TRUE(err.ends_with(":\nit broke\n")) << err;
}

TEST(NamedThread, RefusedStartIsTheSystemError) {
  // No system gives a thread a stack as large as the address space.
  auto spawned = quorvane::platform::spawn_named(kName, std::size_t{1} << 62, [] { return 0; });
  ASSERT_FALSE(spawned.ok());
  EXPECT_NE(spawned.error().code, 0);
  EXPECT_TRUE(spawned.error().debug().starts_with("Os { code: ")) << spawned.error().debug();
}

TEST(FatalDeath, ReportNamesTheThreadAndExitsWith101) {
  // fatal writes the same report for the main thread and ends the process with exit code 101.
  EXPECT_EXIT(quorvane::platform::fatal("unable to create thread with 8MiB stack: boom"), testing::ExitedWithCode(101),
              "thread 'main' panicked at .*:\nunable to create thread with 8MiB stack: boom\n");
}

}  // namespace
