#pragma once
// Unix symbolic links for the tests that run under wine, made from the Unix
// side: wine's own CreateSymbolicLinkW makes none, but a Unix program started
// through wine's Z: drive does, and wine then shows the link in its folder.
#include <windows.h>

#include <filesystem>
#include <string>

namespace quorvane::platform_test {

// The Unix path wine maps `path` to; empty when not under wine.
inline std::string unix_path(const std::filesystem::path& path) {
  using ToUnixFn = char*(CDECL*)(const wchar_t*);
  FARPROC proc = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  auto to_unix = reinterpret_cast<ToUnixFn>(reinterpret_cast<void (*)()>(proc));
  if (to_unix == nullptr) return {};
  char* name = to_unix(path.c_str());
  if (name == nullptr) return {};
  std::string out(name);
  HeapFree(GetProcessHeap(), 0, name);
  return out;
}

// Runs the Unix program `program` (by its path on wine's Z: drive) with the
// command line `line`. Wine cannot wait for a Unix process: the caller polls
// for what it does.
inline bool start_unix_program(const wchar_t* program, const std::string& line) {
  std::wstring wide(line.begin(), line.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
    return false;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}

// Whether `path` shows in its folder's listing.
inline bool listed(const std::filesystem::path& path) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

// Polls for `listed(path) == wanted`, up to ten seconds.
inline bool wait_until_listed(const std::filesystem::path& path, bool wanted) {
  for (int i = 0; i < 1000; ++i) {
    if (listed(path) == wanted) return true;
    Sleep(10);
  }
  return false;
}

// Makes `link` a Unix symbolic link to `target` and waits until wine lists
// it. False when that cannot be done here (not under wine).
inline bool make_unix_link(const std::filesystem::path& link, const std::filesystem::path& target) {
  const std::string to = unix_path(target);
  const std::string at = unix_path(link.parent_path());
  if (to.empty() || at.empty()) return false;
  const std::string line = "ln -s \"" + to + "\" \"" + at + "/" + link.filename().string() + "\"";
  return start_unix_program(L"Z:\\bin\\ln", line) && wait_until_listed(link, true);
}

// Removes the Unix symbolic link `link` itself, which nothing on the Windows
// side can do without going through to its target; waits until it is gone.
inline bool remove_unix_link(const std::filesystem::path& link) {
  const std::string at = unix_path(link);
  return !at.empty() && start_unix_program(L"Z:\\bin\\rm", "rm \"" + at + "\"") && wait_until_listed(link, false);
}

}  // namespace quorvane::platform_test
