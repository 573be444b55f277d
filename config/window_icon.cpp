#include <array>
#include <cstdint>

#include "config/parts.hpp"

namespace quorvane {
namespace {
constexpr std::array<std::uint8_t, 16 * 13 * 4> kPixels{};
}  // namespace

trellis::WindowIcon default_window_icon() noexcept { return trellis::WindowIcon{kPixels, 16, 13}; }

}  // namespace quorvane
