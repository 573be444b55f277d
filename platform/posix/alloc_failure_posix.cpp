// The POSIX side of allocation failure: the C allocator, and abort.
#include <cstdint>
#include <cstdlib>

#include "platform/alloc_failure.hpp"

namespace quorvane::platform::detail {

void* raw_allocate(std::size_t size) noexcept { return std::malloc(size); }

void* raw_allocate_aligned(std::size_t size, std::size_t alignment) noexcept {
  // aligned_alloc takes only whole multiples of the alignment; within one
  // alignment of SIZE_MAX there is none, and rounding up would wrap to a
  // small block.
  if (size > SIZE_MAX - (alignment - 1)) return nullptr;
  std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  return std::aligned_alloc(alignment, rounded);
}

void raw_free(void* p) noexcept { std::free(p); }
void raw_free_aligned(void* p) noexcept { std::free(p); }

void end_after_allocation_failure() noexcept { std::abort(); }

}  // namespace quorvane::platform::detail
