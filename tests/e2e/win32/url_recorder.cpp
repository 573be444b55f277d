// Stands in for the system's handler of https addresses in the start-up
// test: appends each address it is asked to open, one a line, as UTF-16, to
// the file named first on its command line.
#include <windows.h>
#include <shellapi.h>

#include <string>

int main() {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr || count < 2) return 1;
  std::wstring lines;
  for (int i = 2; i < count; ++i) lines += std::wstring(args[i]) + L"\n";
  // One write of whole lines: a reader polling for a line's end never sees half of one.
  HANDLE file = CreateFileW(args[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  DWORD written = 0;
  BOOL ok = WriteFile(file, lines.data(), static_cast<DWORD>(lines.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
  LocalFree(args);
  return ok ? 0 : 3;
}
