#pragma once
#include "platform/result.hpp"
#include "shell/app.hpp"

namespace quorvane {
// Runs once when the event loop starts; there is nothing to set up.
quorvane::platform::Status<trellis::ShellError> setup_hook(trellis::App& app);
}  // namespace quorvane
