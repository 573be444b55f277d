// Stands in for "cmd.exe" in the process tests: writes the command line it
// was given and the flags of its start-up information, as UTF-16 and each
// ended by a line feed, to the file named by QUORVANE_RECORD_TO, then ends.
#include <windows.h>

#include <string>

int main() {
  wchar_t target[MAX_PATH * 4];
  DWORD n = GetEnvironmentVariableW(L"QUORVANE_RECORD_TO", target, MAX_PATH * 4);
  if (n == 0 || n >= MAX_PATH * 4) return 1;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  std::wstring record = GetCommandLineW();
  record += L'\n';
  record += std::to_wstring(startup.dwFlags);
  record += L'\n';

  // Written beside the target first and then moved, so a reader never sees half.
  std::wstring part = std::wstring(target) + L".part";
  HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  DWORD written = 0;
  WriteFile(file, record.data(), static_cast<DWORD>(record.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
  return MoveFileExW(part.c_str(), target, MOVEFILE_REPLACE_EXISTING) ? 0 : 3;
}
