#pragma once
// The windows open in this process. The last one to close ends the event
// loop, on every backend.

namespace trellis::runtime {

void window_opened() noexcept;
// Quits the loop when that was the last open window.
void window_closed() noexcept;

}  // namespace trellis::runtime
