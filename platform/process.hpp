#pragma once
// Starting another program without waiting for it.
#include <string>
#include <vector>

#include "platform/result.hpp"
#include "platform/system_error.hpp"

namespace quorvane::platform {

struct ProcessSpec {
  std::string program;            // a bare name: searched for, see below
  std::vector<std::string> args;  // in order, after the program
};

// Finds `program` (the running executable's own folder first, then the
// system's folders, then each folder of PATH; never the current folder) and
// starts it with exactly `args`, the standard handles inherited where they
// exist, nothing else changed. The child is not waited for (on POSIX it is
// reaped in the background so no zombie stays).
//
// Windows: a bare name gets ".exe" unless it ends in it; the system's folders
// are GetSystemDirectoryW's and GetWindowsDirectoryW's; the child's command
// line starts with the name as given, in quotation marks. POSIX: there are no
// system folders beyond PATH. Not found: ERROR_FILE_NOT_FOUND / ENOENT.
Status<SystemError> start_detached(const ProcessSpec& spec);

}  // namespace quorvane::platform
