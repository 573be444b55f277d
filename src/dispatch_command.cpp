#include "src/dispatch_command.hpp"

namespace quorvane {

bool dispatch_command(trellis::CommandInvocation) { return false; }

}  // namespace quorvane
