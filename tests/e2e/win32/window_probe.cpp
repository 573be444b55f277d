// Looks at a running quorvane.exe from outside: its main window (title,
// client size, centring, minimum size) and the missing-runtime dialog it
// owns, with the dialog's whole text and its link, which it clicks. Usage:
// window_probe.exe RECORD, where RECORD is the file the https handler
// registered for the test writes each address it is asked to open to.
// Everything is polled for: a window exists, with its title and owner,
// before its size is settled and before its children do. Prints what it
// finds; status 0 when everything is as expected.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kDownloadUrl[] = L"https://developer.microsoft.com/en-us/microsoft-edge/webview2/";

int failures = 0;

void check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

std::string narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Asks `done` every 100 ms, up to a minute; true once it said yes.
bool poll(const std::function<bool()>& done) {
  for (int i = 0; i < 600; ++i) {
    if (done()) return true;
    Sleep(100);
  }
  return false;
}

template <class Find>
HWND wait_for(Find find) {
  HWND found = nullptr;
  poll([&] { return (found = find()) != nullptr; });
  return found;
}

std::wstring text_of(HWND window) {
  std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 2, L'\0');
  int n = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  return std::wstring(text.data(), static_cast<std::size_t>(n > 0 ? n : 0));
}

SIZE client_size(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return SIZE{client.right, client.bottom};
}

// What the dialog says, in the link control's markup.
std::wstring expected_text() {
  const std::wstring url(kDownloadUrl);
  return L"Could not find the WebView2 Runtime.\n\nMake sure it is installed or download it from <A HREF=\"" + url +
         L"\">" + url +
         L"</A>\n\nYou may have it installed on another user account, but it is not available for this one.";
}

// The text between `before` and `after` in `text`, or nothing.
std::wstring between(const std::wstring& text, const std::wstring& before, const std::wstring& after) {
  auto start = text.find(before);
  if (start == std::wstring::npos) return {};
  start += before.size();
  auto end = text.find(after, start);
  return end == std::wstring::npos ? std::wstring() : text.substr(start, end - start);
}

// The whole content of `path`, read with every sharing mode, so that the
// writer's handle never keeps it from being read.
std::wstring read_record(const wchar_t* path) {
  std::wstring text;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return text;
  wchar_t buffer[2048];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got / sizeof(wchar_t));
  CloseHandle(file);
  return text;
}

// A point of the control, in its client coordinates, over one of its links:
// where the link control says a hit is its own, not its background's.
bool link_point(HWND link, POINT& at) {
  RECT outer{};
  GetWindowRect(link, &outer);
  for (long y = outer.top + 1; y < outer.bottom; y += 2) {
    for (long x = outer.left + 1; x < outer.right; x += 2) {
      if (SendMessageW(link, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLIENT) {
        at = POINT{x + 1, y + 1};  // off the link's edge
        ScreenToClient(link, &at);
        return true;
      }
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::wstring record;
  if (argc > 1) record.assign(argv[1], argv[1] + std::strlen(argv[1]));

  HWND main_window = wait_for([] { return FindWindowW(L"trellis_window", L"Quorvane"); });
  check(main_window != nullptr, "the main window titled \"Quorvane\" exists");
  if (main_window == nullptr) return 1;

  SIZE size{};
  bool sized = poll([&] {
    size = client_size(main_window);
    return size.cx == 1280 && size.cy == 800;
  });
  std::printf("client size: %ldx%ld\n", size.cx, size.cy);
  check(sized, "its client area is 1280x800 at 96 DPI");

  long gaps[4] = {};
  bool centred = poll([&] {
    RECT outer{};
    GetWindowRect(main_window, &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(main_window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    gaps[0] = outer.left - work.left, gaps[1] = work.right - outer.right;
    gaps[2] = outer.top - work.top, gaps[3] = work.bottom - outer.bottom;
    return std::labs(gaps[0] - gaps[1]) <= 1 && std::labs(gaps[2] - gaps[3]) <= 1;
  });
  std::printf("gaps: left %ld right %ld top %ld bottom %ld\n", gaps[0], gaps[1], gaps[2], gaps[3]);
  check(centred, "it is centred on its monitor");

  HWND dialog = wait_for([main_window] {
    HWND candidate = FindWindowW(nullptr, L"Error");
    return candidate != nullptr && GetWindow(candidate, GW_OWNER) == main_window ? candidate : nullptr;
  });
  check(dialog != nullptr, "a dialog titled \"Error\" owned by the main window is shown");
  if (dialog == nullptr) return 1;

  // Its children come after it, one by one, the OK button last: poll until
  // the link control holds the text and the button is there.
  const std::wstring expected = expected_text();
  std::wstring shown;
  HWND link = nullptr;
  HWND ok = nullptr;
  poll([&] {
    link = FindWindowExW(dialog, nullptr, L"SysLink", nullptr);
    shown = link != nullptr ? text_of(link) : std::wstring();
    ok = GetDlgItem(dialog, IDOK);
    return shown == expected && ok != nullptr && text_of(ok) == L"OK";
  });
  std::printf("its text: \"%s\"\n", narrow(shown).c_str());
  check(shown == expected, "its text is the three paragraphs, the address as a link");
  check(between(shown, L"<A HREF=\"", L"\">") == kDownloadUrl, "its link points to the WebView2 download page");
  check(ok != nullptr && text_of(ok) == L"OK", "it has an OK button");

  // Shrinking the window stops at its minimum size.
  SetWindowPos(main_window, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  bool kept = poll([&] {
    size = client_size(main_window);
    return size.cx == 900 && size.cy == 600;
  });
  std::printf("client size after shrinking: %ldx%ld\n", size.cx, size.cy);
  check(kept, "it keeps its minimum client size of 900x600");

  // A click on the link opens its address with the system's handler for it.
  if (record.empty()) {
    check(false, "a record file for the opened addresses is given");
  } else if (POINT at{}; link == nullptr || !poll([&] { return link_point(link, at); })) {
    check(false, "the link can be found on the dialog");
  } else {
    PostMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    std::wstring opened;
    poll([&] {
      opened = read_record(record.c_str());
      return !opened.empty() && opened.back() == L'\n';
    });
    std::printf("opened after the click: \"%s\"\n", narrow(opened).c_str());
    check(opened == std::wstring(kDownloadUrl) + L"\n", "the click opens the download page, once");
  }

  // Where a user would click to close it, for the test script.
  if (ok != nullptr) {
    RECT button{};
    GetWindowRect(ok, &button);
    std::printf("OK button centre: %ld %ld\n", (button.left + button.right) / 2, (button.top + button.bottom) / 2);
  }

  std::fflush(stdout);
  return failures == 0 ? 0 : 1;
}
