#pragma once
#include "shell/bridge/invocation.hpp"

namespace quorvane {
// Opens the system's microphone privacy settings; always replies null.
void open_mic_settings(trellis::CommandInvocation invocation);
}  // namespace quorvane
