#pragma once

namespace quorvane {
// Starts everything; the process ends inside it.
[[noreturn]] void run();
}  // namespace quorvane
