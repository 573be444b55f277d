#pragma once
// A thread with a name and an explicit stack reservation, whose entry hands
// back a result through the join. A `Panic` escaping the entry is reported on
// standard error, naming the thread, and the join then yields failure.
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/result.hpp"
#include "platform/system_error.hpp"

namespace quorvane::platform {

namespace detail {
// Everything the new thread owns: its name and its entry with the captures.
struct ThreadStart {
  explicit ThreadStart(std::string thread_name) : name(std::move(thread_name)) {}
  ThreadStart(const ThreadStart&) = delete;
  ThreadStart& operator=(const ThreadStart&) = delete;
  virtual ~ThreadStart() = default;
  virtual void run() = 0;
  std::string name;
};

template <class F, class R>
struct ThreadStartOf final : ThreadStart {
  ThreadStartOf(std::string thread_name, F f, std::shared_ptr<std::optional<R>> s)
      : ThreadStart(std::move(thread_name)), entry(std::move(f)), slot(std::move(s)) {}
  void run() override { slot->emplace(entry()); }
  F entry;
  std::shared_ptr<std::optional<R>> slot;
};
// Starts `start` on a new thread with `stack_size` bytes reserved for its
// stack. On success the thread owns `start`; on failure the caller keeps it.
Result<void*, SystemError> start_thread(std::unique_ptr<ThreadStart>& start, std::size_t stack_size);
// Waits for the thread without a time limit and releases its handle.
Status<SystemError> join_thread(void* handle);
// Entry wrapper shared by both platforms: names the thread, runs the body.
void run_thread_start(std::unique_ptr<ThreadStart> start) noexcept;
}  // namespace detail

// What the join hands back: the entry's value, or nothing when it failed.
template <class R>
class JoinHandle {
 public:
  JoinHandle(JoinHandle&& other) noexcept : handle_(other.handle_), slot_(std::move(other.slot_)) {
    other.handle_ = nullptr;
  }
  JoinHandle(const JoinHandle&) = delete;
  JoinHandle& operator=(const JoinHandle&) = delete;
  JoinHandle& operator=(JoinHandle&&) = delete;
  ~JoinHandle() {
    if (handle_ != nullptr) (void)detail::join_thread(handle_);
  }

  // Err: the wait itself failed. Ok(nullopt): the entry failed (reported).
  Result<std::optional<R>, SystemError> join() && {
    void* handle = handle_;
    handle_ = nullptr;
    auto waited = detail::join_thread(handle);
    if (!waited) return Err{std::move(waited).error()};
    return std::move(*slot_);
  }

 private:
  template <class F>
  friend auto spawn_named(std::string name, std::size_t stack_size, F entry)
      -> Result<JoinHandle<std::invoke_result_t<F>>, SystemError>;
  JoinHandle(void* handle, std::shared_ptr<std::optional<R>> slot) : handle_(handle), slot_(std::move(slot)) {}
  void* handle_;
  std::shared_ptr<std::optional<R>> slot_;
};

// Starts `entry` on a thread named `name` with a stack reservation of
// `stack_size` bytes. The entry owns whatever it captured.
template <class F>
auto spawn_named(std::string name, std::size_t stack_size, F entry)
    -> Result<JoinHandle<std::invoke_result_t<F>>, SystemError> {
  using R = std::invoke_result_t<F>;
  auto slot = std::make_shared<std::optional<R>>();
  std::unique_ptr<detail::ThreadStart> start =
      std::make_unique<detail::ThreadStartOf<F, R>>(std::move(name), std::move(entry), slot);
  auto started = detail::start_thread(start, stack_size);
  if (!started) return Err{std::move(started).error()};
  return JoinHandle<R>(started.value(), std::move(slot));
}

}  // namespace quorvane::platform
