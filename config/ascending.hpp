#pragma once
// Compile-time check that a constant list of names is in stored order.
#include <cstddef>
#include <string_view>

namespace quorvane {

template <std::size_t N>
constexpr bool ascending(const std::string_view (&names)[N]) {
  for (std::size_t i = 1; i < N; ++i) {
    if (!(names[i - 1] < names[i])) return false;
  }
  return true;
}

}  // namespace quorvane
