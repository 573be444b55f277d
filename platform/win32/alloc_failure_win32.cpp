// Allocation failure ends the process at once: one line on standard error,
// then fail-fast with FAST_FAIL_FATAL_APP_EXIT, without unwinding. Replaces
// the global operator new family.
#include <malloc.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/alloc_failure.hpp"
#include "platform/fatal.hpp"

namespace platform {

namespace {
constexpr unsigned kFastFailFatalAppExit = 7;
}  // namespace

void allocation_failed(std::size_t size) noexcept {
  // Formatted without allocating: memory is what just ran out.
  char line[64] = "memory allocation of ";
  std::size_t at = sizeof("memory allocation of ") - 1;
  char digits[24];
  std::size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + size % 10);
    size /= 10;
  } while (size != 0);
  while (n != 0) line[at++] = digits[--n];
  for (const char* tail = " bytes failed\n"; *tail != '\0'; ++tail) line[at++] = *tail;
  write_stderr(std::string_view(line, at));
  // __fastfail: the kernel ends the process at once, no handler runs.
  __asm__ __volatile__("int $0x29" : : "c"(kFastFailFatalAppExit) : "memory");
  __builtin_unreachable();
}

}  // namespace platform

namespace {
void* allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  platform::allocation_failed(size);
}
// The C run-time here has no aligned_alloc; aligned blocks come from
// _aligned_malloc and must go back through _aligned_free.
void* allocate_aligned(std::size_t size, std::align_val_t align) {
  auto alignment = static_cast<std::size_t>(align);
  if (void* p = _aligned_malloc(size == 0 ? 1 : size, alignment)) return p;
  platform::allocation_failed(size);
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return allocate_aligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocate_aligned(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocate_aligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocate_aligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { _aligned_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { _aligned_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { _aligned_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { _aligned_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { _aligned_free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { _aligned_free(p); }
