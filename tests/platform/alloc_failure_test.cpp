// Running out of memory ends the process at once with one line.
#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <new>

// The sanitizer's allocator would report the failure itself; let it hand back
// null so the program's own handling is what runs.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

constexpr std::size_t kHuge = std::size_t{1} << 46;

// The result goes somewhere the optimiser must keep, or the call may vanish.
void* volatile g_sink = nullptr;
void allocate_huge() { g_sink = ::operator new(kHuge); }

TEST(AllocationFailureDeath, WritesTheLineAndAborts) {
  EXPECT_EXIT(allocate_huge(), testing::KilledBySignal(SIGABRT), "(^|\n)memory allocation of 70368744177664 bytes failed\n$");
}

TEST(AllocationFailureDeath, ArrayAndNothrowFormsEndTheSameWay) {
  EXPECT_EXIT(g_sink = ::operator new[](kHuge), testing::KilledBySignal(SIGABRT), "memory allocation of 70368744177664 bytes failed");
  EXPECT_EXIT(g_sink = ::operator new(kHuge, std::nothrow), testing::KilledBySignal(SIGABRT), "memory allocation of");
}

}  // namespace
