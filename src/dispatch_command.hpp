#pragma once
#include "shell/bridge/invocation.hpp"

namespace quorvane {
// The program's own page commands. True when the call was one of them and
// has been answered; false, with nothing run, for any other name.
bool dispatch_command(trellis::CommandInvocation invocation);
}  // namespace quorvane
