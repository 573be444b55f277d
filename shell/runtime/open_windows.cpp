#include "shell/runtime/open_windows.hpp"

#include "shell/runtime/backend.hpp"

namespace trellis::runtime {
namespace {

// Only the loop's own thread opens and closes windows.
int open_windows = 0;

}  // namespace

void window_opened() noexcept { ++open_windows; }

void window_closed() noexcept {
  if (--open_windows == 0) quit_event_loop();
}

}  // namespace trellis::runtime
