// Placeholder until the Windows process service lands.
#include <windows.h>

#include "platform/process.hpp"

namespace platform {
Status<SystemError> start_detached(const ProcessSpec&) { return Err{SystemError{ERROR_CALL_NOT_IMPLEMENTED}}; }
}  // namespace platform
