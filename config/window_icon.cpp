#include "config/parts.hpp"
#include "config/window_icon_pixels.hpp"

namespace quorvane {

// The icon refers to the generated constant; its pixels are never copied.
trellis::WindowIcon default_window_icon() noexcept {
  return trellis::WindowIcon{generated::kWindowIconPixels, generated::kWindowIconWidth, generated::kWindowIconHeight};
}

}  // namespace quorvane
