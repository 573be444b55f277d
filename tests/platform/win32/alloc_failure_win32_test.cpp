// Running out of memory: one line, then fail-fast, without unwinding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Far more than any system hands out.
constexpr std::size_t kHuge = std::size_t{1} << 62;

// The result goes somewhere the optimiser must keep, or the call may vanish.
void* volatile g_sink = nullptr;

// What the system gives a process that failed fast: STATUS_STACK_BUFFER_OVERRUN,
// whatever the fail-fast code was.
const testing::ExitedWithCode ended_by_fail_fast(static_cast<int>(0xC0000409u));

TEST(AllocFailureWin32DeathTest, EveryFormOfNewWritesTheLineAndFailsFast) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  volatile std::size_t size = kHuge;
  const auto line = testing::HasSubstr("memory allocation of 4611686018427387904 bytes failed\n");
  EXPECT_EXIT(g_sink = ::operator new(size), ended_by_fail_fast, line);
  EXPECT_EXIT(g_sink = ::operator new(size, std::align_val_t{64}), ended_by_fail_fast, line);
  EXPECT_EXIT(g_sink = ::operator new(size, std::nothrow), ended_by_fail_fast, line);
  EXPECT_EXIT(
      {
        try {
          g_sink = ::operator new(size);
        } catch (...) {
          std::_Exit(0);  // nothing is thrown: this would be a plain end
        }
      },
      ended_by_fail_fast, line);
}

TEST(AllocFailureWin32DeathTest, OverAlignedSizesNearTheTopFailFast) {
  // The aligned allocator adds the alignment and a pointer to the size; that
  // must not wrap to a small block that is then handed out.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  constexpr std::size_t kMax = SIZE_MAX;
  for (std::size_t size : {kMax, kMax - 64 - sizeof(void*) + 1}) {
    volatile std::size_t n = size;
    const auto line = testing::HasSubstr("memory allocation of " + std::to_string(size) + " bytes failed\n");
    EXPECT_EXIT(g_sink = ::operator new(n, std::align_val_t{64}), ended_by_fail_fast, line) << size;
    EXPECT_EXIT(g_sink = ::operator new[](n, std::align_val_t{64}), ended_by_fail_fast, line) << size;
    EXPECT_EXIT(g_sink = ::operator new(n, std::align_val_t{64}, std::nothrow), ended_by_fail_fast, line) << size;
  }
}

TEST(AllocFailureWin32, AlignedBlocksComeBackAligned) {
  for (std::size_t alignment : {16u, 64u, 4096u}) {
    void* p = ::operator new(100, std::align_val_t{alignment});
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u);
    ::operator delete(p, std::align_val_t{alignment});
  }
}

}  // namespace
