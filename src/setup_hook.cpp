#include "src/setup_hook.hpp"

namespace quorvane {

platform::Status<trellis::ShellError> setup_hook(trellis::App&) { return platform::Unit{}; }

}  // namespace quorvane
