// Running out of memory ends the process at once with one line.
#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <limits>
#include <new>
#include <string>

// The sanitizer's allocator would report the failure itself; let it hand back
// null so the program's own handling is what runs.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

constexpr std::size_t kHuge = std::size_t{1} << 46;

// The result goes somewhere the optimiser must keep, or the call may vanish.
void* volatile g_sink = nullptr;
void allocate_huge() { g_sink = ::operator new(kHuge); }

TEST(AllocationFailureDeath, WritesTheLineAndAborts) {
  EXPECT_EXIT(allocate_huge(), testing::KilledBySignal(SIGABRT),
              "(^|\n)memory allocation of 70368744177664 bytes failed\n$");
}

TEST(AllocationFailureDeath, ArrayAndNothrowFormsEndTheSameWay) {
  EXPECT_EXIT(g_sink = ::operator new[](kHuge), testing::KilledBySignal(SIGABRT),
              "memory allocation of 70368744177664 bytes failed");
  EXPECT_EXIT(g_sink = ::operator new(kHuge, std::nothrow), testing::KilledBySignal(SIGABRT), "memory allocation of");
}

// Sizes within an alignment of SIZE_MAX: rounding them up to the alignment
// must not wrap to a small block that is then handed out.
TEST(AllocationFailureDeath, OverAlignedFormsNearTheTopEndTheSameWay) {
  struct Form {
    const char* name;
    void (*allocate)(std::size_t, std::align_val_t);
  };
  const Form forms[] = {
      {"new", [](std::size_t n, std::align_val_t a) { g_sink = ::operator new(n, a); }},
      {"new[]", [](std::size_t n, std::align_val_t a) { g_sink = ::operator new[](n, a); }},
      {"nothrow new", [](std::size_t n, std::align_val_t a) { g_sink = ::operator new(n, a, std::nothrow); }},
      {"nothrow new[]", [](std::size_t n, std::align_val_t a) { g_sink = ::operator new[](n, a, std::nothrow); }},
  };
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  for (const Form& form : forms) {
    for (std::size_t alignment : {std::size_t{64}, std::size_t{4096}}) {
      for (std::size_t size : {kMax, kMax - 8, kMax - alignment + 2, kHuge}) {
        const std::string line = "memory allocation of " + std::to_string(size) + " bytes failed\n$";
        EXPECT_EXIT(form.allocate(size, std::align_val_t{alignment}), testing::KilledBySignal(SIGABRT), line)
            << form.name << " of " << size << " aligned to " << alignment;
      }
    }
  }
}

}  // namespace
