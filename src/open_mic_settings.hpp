#pragma once
#include "platform/process.hpp"
#include "shell/bridge/invocation.hpp"

namespace quorvane {
// Opens the system's microphone privacy settings; always replies null.
void open_mic_settings(trellis::CommandInvocation invocation);

// What it starts: the command interpreter, whose own start command opens the
// settings page's URI.
const quorvane::platform::ProcessSpec& mic_settings_process();
}  // namespace quorvane
