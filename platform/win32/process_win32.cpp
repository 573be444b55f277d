// Starting a program without waiting for it.
#include <windows.h>

#include <array>

#include "platform/executable.hpp"
#include "platform/process.hpp"
#include "platform/win32/command_line.hpp"
#include "platform/win32/wide_text.hpp"

namespace quorvane::platform {
namespace win32 {
namespace {

// Wraps a Win32 error code as the failure value that every early return of start_detached uses.
Err<SystemError> os_error(DWORD code) { return Err{SystemError{static_cast<int>(code)}}; }

// A folder from one of the GetXxxDirectoryW calls, which answer the size
// they need when the buffer is too small.
template <class Get>
std::optional<std::wstring> system_folder(Get get) {
  // The first call has no buffer, so it answers the size needed including the terminating null;
  // zero means the call failed.
  UINT needed = get(nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::wstring folder(needed, L'\0');
  UINT n = get(folder.data(), needed);
  // Zero is failure, and an answer at or above the buffer size means the folder grew between the
  // calls, so nothing is returned; on success n excludes the null, and resize trims it.
  if (n == 0 || n >= needed) return std::nullopt;
  folder.resize(n);
  return folder;
}

std::optional<std::wstring> own_executable_folder() {
  std::optional<std::filesystem::path> file = current_executable();
  if (!file) return std::nullopt;
  std::wstring path = file->native();
  // The folder is everything before the last backslash or slash, e.g. C:\app\tool.exe gives
  // C:\app; a path with neither gives nothing.
  auto slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return std::nullopt;
  path.resize(slash);
  return path;
}

std::wstring path_variable() {
  // Same two-call sizing as system_folder; an unset PATH (answer 0) gives an empty string, which
  // splits into no folders.
  DWORD needed = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (needed == 0) return {};
  std::wstring value(needed, L'\0');
  DWORD n = GetEnvironmentVariableW(L"PATH", value.data(), needed);
  if (n == 0 || n >= needed) return {};
  value.resize(n);
  return value;
}

// Any attributes count, so a folder with the name also counts as existing.
bool exists(const std::wstring& candidate) { return GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring join(std::wstring_view folder, std::wstring_view name) {
  std::wstring out(folder);
  // A backslash is added only when the folder does not already end in a separator; an empty folder
  // gives the bare name.
  if (!out.empty() && out.back() != L'\\' && out.back() != L'/') out += L'\\';
  out += name;
  return out;
}

bool ends_with_exe(std::wstring_view name) {
  if (name.size() < 4) return false;
  std::wstring_view tail = name.substr(name.size() - 4);
  // This is an ordinal, case-insensitive compare of the last four units, so "TOOL.EXE" matches and
  // gets no second .exe.
  return CompareStringOrdinal(tail.data(), 4, L".exe", 4, TRUE) == CSTR_EQUAL;
}

void append_argument(std::wstring& line, std::wstring_view arg, bool always_quote) {
  // Empty arguments are quoted so they reach the child as "" instead of vanishing.
  bool quote = always_quote || arg.empty() || arg.find_first_of(L" \t") != std::wstring_view::npos;
  if (quote) line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
    } else {
      // Each backslash was already appended as it came, so backslashes+1 more doubles the run and
      // escapes the quote: a\"b becomes a\\\"b.
      if (c == L'"') line.append(backslashes + 1, L'\\');
      backslashes = 0;
    }
    line += c;
  }
  if (quote) {
    line.append(backslashes, L'\\');
    line += L'"';
  }
}

// The process's standard handles, duplicated as inheritable; the copies are
// closed by close(), or when this goes, whatever became of the start.
class InheritableStdHandles {
 public:
  InheritableStdHandles() = default;
  InheritableStdHandles(const InheritableStdHandles&) = delete;
  InheritableStdHandles& operator=(const InheritableStdHandles&) = delete;
  ~InheritableStdHandles() { close(); }

  // Each slot is reset to nullptr, so the destructor's call after an explicit close() closes
  // nothing twice.
  void close() noexcept {
    for (HANDLE& h : handles_) {
      if (h != nullptr) CloseHandle(h);
      h = nullptr;
    }
  }

  // False with the system's error when a handle that exists cannot be copied.
  bool duplicate(DWORD& error) {
    // The order fixes the slots that input(), output() and error() read: 0, 1, 2.
    const std::array<DWORD, 3> which = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (std::size_t i = 0; i < which.size(); ++i) {
      HANDLE own = GetStdHandle(which[i]);
      // A missing or invalid standard handle is skipped and its slot stays nullptr; this is not an
      // error.
      if (own == nullptr || own == INVALID_HANDLE_VALUE) continue;
      if (!DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &handles_[i], 0, TRUE,
                           DUPLICATE_SAME_ACCESS)) {
        error = GetLastError();
        // Handles copied earlier stay in their slots and are closed by the destructor.
        handles_[i] = nullptr;
        return false;
      }
    }
    return true;
  }
  bool any() const { return handles_[0] != nullptr || handles_[1] != nullptr || handles_[2] != nullptr; }
  HANDLE input() const { return handles_[0]; }
  HANDLE output() const { return handles_[1]; }
  HANDLE error() const { return handles_[2]; }

 private:
  std::array<HANDLE, 3> handles_ = {nullptr, nullptr, nullptr};
};

}  // namespace

// Gathers what find_program searches, in this order: the program's own folder, the system folder,
// the Windows folder, then the PATH entries, read fresh on each call.
ProgramSearch current_program_search() {
  ProgramSearch search;
  search.own_folder = own_executable_folder();
  search.system_folder = system_folder([](LPWSTR b, UINT n) { return GetSystemDirectoryW(b, n); });
  search.windows_folder = system_folder([](LPWSTR b, UINT n) { return GetWindowsDirectoryW(b, n); });
  search.path = split_path_variable(path_variable());
  return search;
}

// Semicolons split folders except inside double quotes; the quotes are dropped and empty entries
// are skipped, so C:\a;"C:\b;c";;D: gives C:\a, C:\b;c and D:.
std::vector<std::wstring> split_path_variable(std::wstring_view value) {
  std::vector<std::wstring> folders;
  std::wstring current;
  bool quoted = false;
  for (wchar_t c : value) {
    if (c == L'"') {
      quoted = !quoted;
    } else if (c == L';' && !quoted) {
      if (!current.empty()) folders.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) folders.push_back(std::move(current));
  return folders;
}

std::optional<std::wstring> find_program(std::wstring_view program, const ProgramSearch& search) {
  if (program.empty()) return std::nullopt;
  // A name with any separator is used as the path it is, absolute or relative to the current
  // folder, and is not searched.
  if (program.find_first_of(L"\\/") != std::wstring_view::npos) {
    std::wstring given(program);
    if (exists(given)) return given;
    return std::nullopt;
  }
  std::wstring file(program);
  if (!ends_with_exe(file)) file += L".exe";

  // The first hit wins, and PATH is tried last; the current folder is never searched.
  for (const auto* folder : {&search.own_folder, &search.system_folder, &search.windows_folder}) {
    if (!*folder) continue;
    if (auto candidate = join(**folder, file); exists(candidate)) return candidate;
  }
  for (const auto& folder : search.path) {
    if (auto candidate = join(folder, file); exists(candidate)) return candidate;
  }
  return std::nullopt;
}

Result<std::wstring, SystemError> build_command_line(std::wstring_view program, const std::vector<std::wstring>& args) {
  // The two-unit view is needed: built from the bare literal, the view would stop at the null and
  // hold only the quote.
  if (program.find_first_of(std::wstring_view(L"\"\0", 2)) != std::wstring_view::npos) {
    return os_error(ERROR_INVALID_PARAMETER);
  }
  std::wstring line;
  append_argument(line, program, true);
  for (const auto& arg : args) {
    // A null unit would end the command line early when CreateProcessW reads it, so such an
    // argument is refused.
    if (arg.find(L'\0') != std::wstring::npos) return os_error(ERROR_INVALID_PARAMETER);
    line += L' ';
    append_argument(line, arg, false);
  }
  return line;
}

Status<SystemError> start_detached(const ProcessSpec& spec, const ProgramSearch& search) {
  auto program = widen_exact(spec.program);
  if (!program) return os_error(ERROR_NO_UNICODE_TRANSLATION);
  std::vector<std::wstring> args;
  args.reserve(spec.args.size());
  for (const auto& arg : spec.args) {
    auto wide = widen_exact(arg);
    if (!wide) return os_error(ERROR_NO_UNICODE_TRANSLATION);
    args.push_back(std::move(*wide));
  }

  // The search result is passed to CreateProcessW as the module, while the command line keeps the
  // name as the caller wrote it.
  auto found = find_program(*program, search);
  if (!found) return os_error(ERROR_FILE_NOT_FOUND);
  auto line = build_command_line(*program, args);
  if (!line) return Err{line.error()};

  InheritableStdHandles handles;
  DWORD error = 0;
  if (!handles.duplicate(error)) return os_error(error);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // STARTF_USESTDHANDLES is set only when at least one copy exists; slots with no copy are passed
  // as nullptr.
  if (handles.any()) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handles.input();
    startup.hStdOutput = handles.output();
    startup.hStdError = handles.error();
  }
  PROCESS_INFORMATION started{};
  // Inheritance is on so the duplicated copies reach the child; the command line goes in as a
  // writable buffer because CreateProcessW takes a non-const pointer.
  const bool ok = CreateProcessW(found->c_str(), line.value().data(), nullptr, nullptr, TRUE,
                                 CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &started) != FALSE;
  // The error is read at once, before the CloseHandle calls below can replace it.
  const DWORD error_code = ok ? 0 : GetLastError();
  // The copies first, then the child's process and thread handles.
  handles.close();
  if (!ok) return os_error(error_code);
  // Closing these handles does not stop the child, and nothing waits for it; that is what makes
  // the start detached.
  CloseHandle(started.hProcess);
  CloseHandle(started.hThread);
  return Unit{};
}

}  // namespace win32

Status<SystemError> start_detached(const ProcessSpec& spec) {
  return win32::start_detached(spec, win32::current_program_search());
}

}  // namespace quorvane::platform
