#include "platform/process.hpp"

#include <cerrno>

namespace platform {
Status<SystemError> start_detached(const ProcessSpec&) { return Err{SystemError{ENOSYS}}; }
}  // namespace platform
