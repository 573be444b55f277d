#pragma once
// Points the process's standard error at a pipe for the life of the object;
// text() gives what was written meanwhile.
#include <windows.h>

#include <string>

class StderrCapture {
 public:
  StderrCapture() {
    saved_ = GetStdHandle(STD_ERROR_HANDLE);
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, FALSE};
    CreatePipe(&read_, &write_, &sa, 1 << 20);
    SetStdHandle(STD_ERROR_HANDLE, write_);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  ~StderrCapture() {
    restore();
    CloseHandle(read_);
  }
  std::string text() {
    restore();
    std::string out;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(read_, buffer, sizeof buffer, &n, nullptr) && n != 0) out.append(buffer, n);
    return out;
  }

 private:
  void restore() {
    if (write_ == nullptr) return;
    SetStdHandle(STD_ERROR_HANDLE, saved_);
    CloseHandle(write_);
    write_ = nullptr;
  }
  HANDLE saved_ = nullptr;
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
};
