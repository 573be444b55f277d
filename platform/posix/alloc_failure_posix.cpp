// The POSIX side of allocation failure: the C allocator, and abort.
#include <cstdlib>

#include "platform/alloc_failure.hpp"

namespace platform::detail {

void* raw_allocate(std::size_t size) noexcept { return std::malloc(size); }

void* raw_allocate_aligned(std::size_t size, std::size_t alignment) noexcept {
  std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  return std::aligned_alloc(alignment, rounded);
}

void raw_free(void* p) noexcept { std::free(p); }
void raw_free_aligned(void* p) noexcept { std::free(p); }

void end_after_allocation_failure() noexcept { std::abort(); }

}  // namespace platform::detail
