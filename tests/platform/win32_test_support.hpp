#pragma once
// Test helpers for the Windows platform tests: a private temporary folder,
// small file helpers, the recording "cmd.exe"'s record, and the system's own
// words for an error code.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/platform/file_text.hpp"

namespace quorvane::platform_test {

namespace fs = std::filesystem;

// A fresh folder below the temporary folder, removed with everything in it
// when the test ends.
class TempFolder {
 public:
  TempFolder() {
    wchar_t base[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, base);
    static unsigned counter = 0;
    for (;;) {
      path_ = fs::path(std::wstring(base, n)) /
              (L"quorvane-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
      if (CreateDirectoryW(path_.c_str(), nullptr)) break;
    }
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The whole file, or nothing when it cannot be opened now. Opened with every
// sharing allowed: whoever wrote it may still hold it, for instance the handle
// a rename keeps with delete access until the rename is done.
inline std::optional<std::wstring> read_wide_file(const fs::path& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring text;
  wchar_t buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got / sizeof(wchar_t));
  CloseHandle(file);
  return text;
}

// What the recording "cmd.exe" (recorder_win32.cpp) was started with.
struct CmdRecord {
  std::wstring command_line;
  DWORD startup_flags = 0;
};

// Polls until the recorder has written its whole record to `path`: the
// command line and the start-up flags, each ended by a line feed. Nothing
// when no complete record came within the time.
inline std::optional<CmdRecord> wait_for_cmd_record(const fs::path& path, DWORD timeout_ms = 30'000) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  for (;;) {
    if (auto text = read_wide_file(path)) {
      auto first = text->find(L'\n');
      if (first != std::wstring::npos && text->size() > first + 1 && text->back() == L'\n' &&
          text->find(L'\n', first + 1) == text->size() - 1) {
        return CmdRecord{text->substr(0, first),
                         static_cast<DWORD>(std::stoul(text->substr(first + 1, text->size() - first - 2)))};
      }
    }
    if (GetTickCount64() >= deadline) return std::nullopt;
    Sleep(10);
  }
}

inline std::string utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// "<the system's message> (os error <code>)", asked of FormatMessageW now:
// the words differ between Windows versions, languages and wine.
inline std::string os_error_text(DWORD code) {
  wchar_t buffer[2048];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer, 2048,
                           nullptr);
  std::wstring message(buffer, n);
  while (!message.empty() &&
         (message.back() == L' ' || message.back() == L'\t' || message.back() == L'\r' || message.back() == L'\n')) {
    message.pop_back();
  }
  return utf8(message) + " (os error " + std::to_string(code) + ")";
}

}  // namespace quorvane::platform_test
