/*
 * Supplies the start-up hook, which succeeds at once and leaves the app untouched.
 */
#include "src/setup_hook.hpp"

namespace quorvane {

quorvane::platform::Status<trellis::ShellError> setup_hook(trellis::App&) { return quorvane::platform::Unit{}; }

}  // namespace quorvane
