#pragma once
// What happens when memory runs out anywhere in the process: the line
// "memory allocation of N bytes failed" on standard error, then the process
// ends at once without unwinding (abort on POSIX, fail-fast code 7 on Windows).
// The replaced global operator new family calls it; every program of ours
// links the `platform_alloc` object library to get it.
#include <cstddef>

namespace quorvane::platform {
[[noreturn]] void allocation_failed(std::size_t size) noexcept;
}  // namespace quorvane::platform

namespace quorvane::platform::detail {
// What each platform supplies to the shared operator new family.
void* raw_allocate(std::size_t size) noexcept;
void* raw_allocate_aligned(std::size_t size, std::size_t alignment) noexcept;
void raw_free(void* p) noexcept;
void raw_free_aligned(void* p) noexcept;
// Ends the process at once, without unwinding.
[[noreturn]] void end_after_allocation_failure() noexcept;
}  // namespace quorvane::platform::detail
