// Looks at a running quorvane.exe from outside: its main window (title,
// client size, centring, minimum size) and the missing-runtime dialog it
// owns. Prints what it finds; status 0 when everything is as expected.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

template <class Find>
HWND wait_for(Find find) {
  for (int i = 0; i < 600; ++i) {  // up to a minute
    if (HWND found = find()) return found;
    Sleep(100);
  }
  return nullptr;
}

struct TextSearch {
  const wchar_t* prefix;
  bool found = false;
};

BOOL CALLBACK look_at_child(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<TextSearch*>(param);
  wchar_t text[1024] = {};
  GetWindowTextW(child, text, 1024);
  // A link-enabled control may show its text with the link's markup.
  if (std::wstring(text).rfind(search->prefix, 0) == 0) search->found = true;
  return search->found ? FALSE : TRUE;
}

}  // namespace

int main() {
  HWND main_window = wait_for([] { return FindWindowW(L"trellis_window", L"Quorvane"); });
  check(main_window != nullptr, "the main window titled \"Quorvane\" exists");
  if (main_window == nullptr) return 1;

  RECT client{};
  GetClientRect(main_window, &client);
  std::printf("client size: %ldx%ld\n", client.right, client.bottom);
  check(client.right == 1280 && client.bottom == 800, "its client area is 1280x800 at 96 DPI");

  RECT outer{};
  GetWindowRect(main_window, &outer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(main_window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const long left_gap = outer.left - work.left, right_gap = work.right - outer.right;
  const long top_gap = outer.top - work.top, bottom_gap = work.bottom - outer.bottom;
  std::printf("gaps: left %ld right %ld top %ld bottom %ld\n", left_gap, right_gap, top_gap, bottom_gap);
  check(std::labs(left_gap - right_gap) <= 1 && std::labs(top_gap - bottom_gap) <= 1, "it is centred on its monitor");

  HWND dialog = wait_for([main_window] {
    HWND candidate = FindWindowW(nullptr, L"Error");
    return candidate != nullptr && GetWindow(candidate, GW_OWNER) == main_window ? candidate : nullptr;
  });
  check(dialog != nullptr, "a dialog titled \"Error\" owned by the main window is shown");
  if (dialog != nullptr) {
    TextSearch search{L"Could not find the WebView2 Runtime."};
    EnumChildWindows(dialog, look_at_child, reinterpret_cast<LPARAM>(&search));
    check(search.found, "its text begins \"Could not find the WebView2 Runtime.\"");
  }

  // Shrinking the window stops at its minimum size.
  SetWindowPos(main_window, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(main_window, &client);
  std::printf("client size after shrinking: %ldx%ld\n", client.right, client.bottom);
  check(client.right == 900 && client.bottom == 600, "it keeps its minimum client size of 900x600");

  std::fflush(stdout);
  return failures == 0 ? 0 : 1;
}
