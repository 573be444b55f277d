// Allocation failure ends the process at once: one line on standard error,
// then the platform's immediate ending, without unwinding. Replaces the
// global operator new family.
#include <cstddef>
#include <new>
#include <string_view>

#include "platform/alloc_failure.hpp"
#include "platform/fatal.hpp"

namespace quorvane::platform {

// Prints the failure report without allocating, then ends the process through the platform hook.
void allocation_failed(std::size_t size) noexcept {
  // Formatted without allocating: memory is what just ran out.
  char line[64] = "memory allocation of ";
  // Starts writing just after the 21-byte prefix that is already in the buffer.
  std::size_t at = sizeof("memory allocation of ") - 1;
  // A 64-bit size_t has at most 20 decimal digits. So the line needs at most 21 + 20 + 14 = 55
  // bytes, which fits in 64.
  char digits[24];
  std::size_t n = 0;
  // The do-while loop writes at least one digit, so a size of 0 prints "0".
  do {
    digits[n++] = static_cast<char>('0' + size % 10);
    size /= 10;
  } while (size != 0);
  while (n != 0) line[at++] = digits[--n];
  for (const char* tail = " bytes failed\n"; *tail != '\0'; ++tail) line[at++] = *tail;
  write_stderr(std::string_view(line, at));
  detail::end_after_allocation_failure();
}

}  // namespace quorvane::platform

namespace {
using quorvane::platform::detail::raw_allocate;
using quorvane::platform::detail::raw_allocate_aligned;
using quorvane::platform::detail::raw_free;
using quorvane::platform::detail::raw_free_aligned;

void* allocate(std::size_t size) {
  // A zero-byte request is raised to 1 byte so that each call can return its own non-null pointer.
  if (size == 0) size = 1;
  if (void* p = raw_allocate(size)) return p;
  // Never returns, so allocate yields a non-null pointer or ends the process.
  quorvane::platform::allocation_failed(size);
}
void* allocate_aligned(std::size_t size, std::align_val_t align) {
  if (void* p = raw_allocate_aligned(size == 0 ? 1 : size, static_cast<std::size_t>(align))) return p;
  quorvane::platform::allocation_failed(size);
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return allocate_aligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocate_aligned(size, align); }
// The nothrow forms share allocate, so on failure they also end the process instead of returning
// null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocate_aligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocate_aligned(size, align);
}
// Sized deletes ignore the size, and the aligned forms go to raw_free_aligned. Memory from the
// aligned new forms must therefore be released through an aligned delete.
void operator delete(void* p) noexcept { raw_free(p); }
void operator delete[](void* p) noexcept { raw_free(p); }
void operator delete(void* p, std::size_t) noexcept { raw_free(p); }
void operator delete[](void* p, std::size_t) noexcept { raw_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { raw_free_aligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { raw_free_aligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { raw_free_aligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { raw_free_aligned(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { raw_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { raw_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { raw_free_aligned(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { raw_free_aligned(p); }
