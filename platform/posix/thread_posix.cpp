/*
 * Starts and joins POSIX threads for the portable thread layer, and gives the kernel a thread's
 * name. The start record passes to the new thread only after pthread_create succeeds, and the
 * thread's id travels back as an opaque void* handle.
 */
#include <pthread.h>

#include <cerrno>
#include <string>

#include "platform/thread.hpp"
#include "platform/thread_name.hpp"

namespace quorvane::platform {
namespace {

// Linux keeps at most 15 bytes of a thread's name (16 with the terminator).
constexpr std::size_t kKernelNameBytes = 15;

void* thread_main(void* arg) {
  // Takes back ownership of the record passed through pthread_create, so it is freed on this
  // thread when run_thread_start returns.
  detail::run_thread_start(std::unique_ptr<detail::ThreadStart>(static_cast<detail::ThreadStart*>(arg)));
  return nullptr;
}

}  // namespace

void set_kernel_thread_name(std::string_view name) noexcept {
  // pthread_setname_np refuses a longer name with ERANGE, so the name is cut to 15 bytes instead
  // of being lost.
  std::string cut(name.substr(0, kKernelNameBytes));
  (void)pthread_setname_np(pthread_self(), cut.c_str());
}

namespace detail {

Result<void*, SystemError> start_thread(std::unique_ptr<ThreadStart>& start, std::size_t stack_size) {
  pthread_attr_t attr;
  if (int rc = pthread_attr_init(&attr); rc != 0) return Err{SystemError{rc}};
  if (int rc = pthread_attr_setstacksize(&attr, stack_size); rc != 0) {
    pthread_attr_destroy(&attr);
    return Err{SystemError{rc}};
  }
  pthread_t id{};
  int rc = pthread_create(&id, &attr, thread_main, start.get());
  pthread_attr_destroy(&attr);
  if (rc != 0) return Err{SystemError{rc}};
  (void)start.release();  // the new thread owns it now
  static_assert(sizeof(pthread_t) <= sizeof(void*));
  return reinterpret_cast<void*>(id);
}

Status<SystemError> join_thread(void* handle) {
  if (int rc = pthread_join(reinterpret_cast<pthread_t>(handle), nullptr); rc != 0) return Err{SystemError{rc}};
  return Unit{};
}

}  // namespace detail
}  // namespace quorvane::platform
