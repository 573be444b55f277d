// The Windows side of allocation failure: the C run-time's allocator, and
// fail-fast with FAST_FAIL_FATAL_APP_EXIT.
#include <malloc.h>

#include <cstdint>
#include <cstdlib>

#include "platform/alloc_failure.hpp"

namespace quorvane::platform::detail {
namespace {
constexpr unsigned kFastFailFatalAppExit = 7;
}  // namespace

void* raw_allocate(std::size_t size) noexcept { return std::malloc(size); }

// The C run-time here has no aligned_alloc; aligned blocks come from
// _aligned_malloc and must go back through _aligned_free. It asks for the
// size plus the alignment plus a pointer, which not every run-time checks
// for wrapping, so a size that close to SIZE_MAX is refused here.
void* raw_allocate_aligned(std::size_t size, std::size_t alignment) noexcept {
  if (size > SIZE_MAX - alignment - sizeof(void*)) return nullptr;
  return _aligned_malloc(size, alignment);
}

void raw_free(void* p) noexcept { std::free(p); }
void raw_free_aligned(void* p) noexcept { _aligned_free(p); }

void end_after_allocation_failure() noexcept {
  // __fastfail: the kernel ends the process at once, no handler runs.
  __asm__ __volatile__("int $0x29" : : "c"(kFastFailFatalAppExit) : "memory");
  __builtin_unreachable();
}

}  // namespace quorvane::platform::detail
