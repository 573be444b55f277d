#pragma once
// What happens when memory runs out anywhere in the process: the line
// "memory allocation of N bytes failed" on standard error, then the process
// ends at once without unwinding (abort on POSIX, fail-fast code 7 on Windows).
// The replaced global operator new family calls it; every program of ours
// links the `platform_alloc` object library to get it.
#include <cstddef>

namespace platform {
[[noreturn]] void allocation_failed(std::size_t size) noexcept;
}  // namespace platform
