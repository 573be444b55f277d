#pragma once
// The parts of starting a program on Windows that can be checked on their
// own: where the program is looked for, and how its command line is written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.hpp"
#include "platform/result.hpp"
#include "platform/system_error.hpp"

namespace quorvane::platform::win32 {

// The folders a program is looked for in, in this order.
struct ProgramSearch {
  std::optional<std::wstring> own_folder;      // the running executable's folder
  std::optional<std::wstring> system_folder;   // GetSystemDirectoryW
  std::optional<std::wstring> windows_folder;  // GetWindowsDirectoryW
  std::vector<std::wstring> path;              // the folders of PATH
};

// The search of the running process: its executable's folder, the system
// and Windows folders, and its PATH as it is now.
ProgramSearch current_program_search();

// The folders of a PATH value: separated by ';', a quoted part may hold ';',
// empty entries dropped (an empty entry never means the current folder).
std::vector<std::wstring> split_path_variable(std::wstring_view value);

// The full path of `program`. A name with a folder part is taken as it is;
// a bare name gets ".exe" unless it ends in it, and the first folder of
// `search` that holds it wins. The current folder is never searched.
std::optional<std::wstring> find_program(std::wstring_view program, const ProgramSearch& search);

// The command line: the program's name as given, in quotation marks, then
// each argument after one blank. An argument is quoted when it is empty or
// holds a blank or a tab; quotation marks inside it, and the backslashes
// before them, are escaped so that it reaches the program unchanged.
// A name holding a quotation mark or anything holding a zero is refused
// (ERROR_INVALID_PARAMETER).
Result<std::wstring, SystemError> build_command_line(std::wstring_view program, const std::vector<std::wstring>& args);

// start_detached with the given search in place of the process's own.
Status<SystemError> start_detached(const ProcessSpec& spec, const ProgramSearch& search);

}  // namespace quorvane::platform::win32
