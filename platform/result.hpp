/*
 * Result holds either the success value at index 0 or the error at index 1. It is built implicitly
 * from a plain value or from an Err wrapper. Status is the form whose success carries only Unit.
 */
#pragma once
// A value or an error: the one way failures travel between layers.
#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace quorvane::platform {

template <class E>
struct Err {
  E error;
};
template <class E>
Err(E) -> Err<E>;

struct Unit {
  friend bool operator==(Unit, Unit) = default;
};

template <class T, class E>
class [[nodiscard]] Result {
 public:
  // Building by index instead of by type keeps the two sides apart even when T and E are the same
  // type.
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT(google-explicit-constructor)
  template <class F>
  Result(Err<F> err) : state_(std::in_place_index<1>, std::move(err.error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const noexcept { return state_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }

  T& value() & {
    // The asserts vanish under NDEBUG, and std::get then throws std::bad_variant_access for the
    // wrong side.
    assert(ok());
    return std::get<0>(state_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(state_));
  }
  E& error() & {
    assert(!ok());
    return std::get<1>(state_);
  }
  const E& error() const& {
    assert(!ok());
    return std::get<1>(state_);
  }
  E&& error() && {
    assert(!ok());
    return std::get<1>(std::move(state_));
  }

 private:
  std::variant<T, E> state_;
};

template <class E>
using Status = Result<Unit, E>;

}  // namespace quorvane::platform
