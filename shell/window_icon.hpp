#pragma once
// An RGBA image the shell uses as a window's icon; the pixels are constant
// data the icon only refers to.
#include <cstdint>
#include <span>

namespace trellis {

struct WindowIcon {
  std::span<const std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

}  // namespace trellis
