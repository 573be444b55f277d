// Top-level windows made from their settings. Sizes in the settings are
// logical pixels of the window's client area, scaled by the monitor's DPI.
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/system_function.hpp"
#include "platform/win32/wide_text.hpp"
#include "shell/runtime/backend.hpp"
#include "shell/runtime/open_windows.hpp"
#include "shell/runtime/runtime_host.hpp"
#include "shell/runtime/win32/webview2_runtime.hpp"
#include "shell/runtime/win32/event_loop_win32.hpp"

namespace trellis::runtime {
namespace {

constexpr wchar_t kWindowClass[] = L"trellis_window";
// The icon group the executable's resources carry for the application.
constexpr WORD kAppIconResource = 32512;
// 96 is the DPI at which logical and physical pixels are equal; scaling divides by it.
constexpr UINT kDefaultDpi = USER_DEFAULT_SCREEN_DPI;

// What a window keeps: its limits in logical pixels, and its icons.
struct WindowData {
  // Copied from the settings and read on each WM_GETMINMAXINFO, so the limits are rescaled for
  // whatever DPI the window is on at that moment.
  std::optional<double> min_width, min_height, max_width, max_height;
  HICON big_icon = nullptr;
  HICON small_icon = nullptr;
  // The window owns this struct, so its icons are destroyed with it when WM_NCDESTROY deletes it.
  ~WindowData() {
    if (big_icon != nullptr) DestroyIcon(big_icon);
    if (small_icon != nullptr) DestroyIcon(small_icon);
  }
};

// Tries the per-monitor effective DPI, then the screen's horizontal DPI, then 96, so the result is
// never 0.
UINT dpi_of_monitor(HMONITOR monitor) noexcept {
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto get =
      quorvane::platform::win32::system_function<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
  if (get != nullptr) {
    UINT x = 0, y = 0;
    if (SUCCEEDED(get(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y)) && x != 0) return x;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

UINT dpi_of_window(HWND window) noexcept {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto get =
      quorvane::platform::win32::system_function<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  if (get != nullptr) {
    if (UINT dpi = get(window); dpi != 0) return dpi;
  }
  return dpi_of_monitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

// Rounds to the nearest pixel: 800 logical pixels at 144 DPI give 800 * 144 / 96 = 1200, and 101
// at 120 DPI give 126.25, rounded to 126.
int scaled(double logical, UINT dpi) noexcept {
  return static_cast<int>(std::lround(logical * static_cast<double>(dpi) / static_cast<double>(kDefaultDpi)));
}

// The outer size of a window whose client area is `width` x `height`.
SIZE outer_size(int width, int height, DWORD style, DWORD ex_style, UINT dpi) noexcept {
  // The client rectangle is grown by the frame the style adds. The DPI-aware call sizes that frame
  // for `dpi`, while the fallback uses the system's own DPI. No menu is assumed.
  RECT rect{0, 0, width, height};
  using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjust =
      quorvane::platform::win32::system_function<AdjustForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
  if (adjust != nullptr) {
    adjust(&rect, style, FALSE, ex_style, dpi);
  } else {
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  }
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// A 32-bit icon from top-down RGBA pixels.
HICON icon_from_rgba(const WindowIcon& icon) noexcept {
  const std::size_t pixels = std::size_t{icon.width} * icon.height;
  // Rejects empty icons and buffers whose length is not exactly width * height * 4, since the copy
  // loop reads that many bytes.
  if (icon.width == 0 || icon.height == 0 || icon.rgba.size() != pixels * 4) return nullptr;
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = static_cast<LONG>(icon.width);
  // A negative height makes the DIB top-down, matching the RGBA rows, so no row flip is needed.
  header.bV5Height = -static_cast<LONG>(icon.height);  // top-down rows
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  // With these masks, each 32-bit pixel is laid out in memory as blue, green, red, alpha, which is
  // the order the loop writes.
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  HDC screen = GetDC(nullptr);
  void* bits = nullptr;
  HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (color == nullptr || bits == nullptr) {
    if (color != nullptr) DeleteObject(color);
    return nullptr;
  }
  auto* out = static_cast<std::uint8_t*>(bits);
  for (std::size_t i = 0; i < pixels; ++i) {  // RGBA to BGRA
    out[i * 4 + 0] = icon.rgba[i * 4 + 2];
    out[i * 4 + 1] = icon.rgba[i * 4 + 1];
    out[i * 4 + 2] = icon.rgba[i * 4 + 0];
    out[i * 4 + 3] = icon.rgba[i * 4 + 3];
  }
  HBITMAP mask = CreateBitmap(static_cast<int>(icon.width), static_cast<int>(icon.height), 1, 1, nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask;
  info.hbmColor = color;
  HICON result = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not it succeeded.
  DeleteObject(color);
  if (mask != nullptr) DeleteObject(mask);
  return result;
}

WindowData* data_of(HWND window) noexcept {
  return reinterpret_cast<WindowData*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // The create parameter is the WindowData handed to CreateWindowExW; storing it here makes it
    // available to every later message. Non-client scaling lets the frame follow per-monitor DPI
    // on systems that have the call.
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      using EnableScalingFn = BOOL(WINAPI*)(HWND);
      static const auto enable =
          quorvane::platform::win32::system_function<EnableScalingFn>(L"user32.dll", "EnableNonClientDpiScaling");
      if (enable != nullptr) enable(window);
      break;
    }
    case WM_GETMINMAXINFO: {
      WindowData* data = data_of(window);
      // WM_GETMINMAXINFO can arrive before WM_NCCREATE, when no data is stored yet; the system
      // defaults then stand.
      if (data == nullptr) break;
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      const UINT dpi = dpi_of_window(window);
      const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
      const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
      // Client limits are turned into outer track sizes. An unset side is computed as 0 but not
      // written, so it keeps the system's value. For example, a minimum width of 400 at 120 DPI
      // becomes a 500-pixel client width plus the frame.
      if (data->min_width || data->min_height) {
        SIZE outer = outer_size(scaled(data->min_width.value_or(0), dpi), scaled(data->min_height.value_or(0), dpi),
                                style, ex_style, dpi);
        if (data->min_width) info->ptMinTrackSize.x = outer.cx;
        if (data->min_height) info->ptMinTrackSize.y = outer.cy;
      }
      if (data->max_width || data->max_height) {
        SIZE outer = outer_size(scaled(data->max_width.value_or(0), dpi), scaled(data->max_height.value_or(0), dpi),
                                style, ex_style, dpi);
        if (data->max_width) info->ptMaxTrackSize.x = outer.cx;
        if (data->max_height) info->ptMaxTrackSize.y = outer.cy;
      }
      return 0;
    }
    // lparam holds the rectangle the system suggests for the new DPI; adopting it keeps the
    // window's logical size as it moves between monitors.
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_NCDESTROY: {
      // Frees the window's data and icons and clears the pointer so no later message can use it.
      // Then the count falls, ending the loop after the last window.
      delete data_of(window);
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_closed();
      break;
    }
    default: break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

bool register_window_class() noexcept {
  // Registered once per process on first use; a failure is remembered, so every later window fails
  // the same way.
  static const bool registered = [] {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kAppIconResource));
    window_class.hIconSm =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kAppIconResource), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = kWindowClass;
    return RegisterClassExW(&window_class) != 0;
  }();
  return registered;
}

// A decorated window gets the full overlapped frame, and an undecorated one a popup that keeps its
// system menu and boxes. Each disabled ability then strips its bits, and a non-resizable window
// also loses maximize.
DWORD style_of(const WindowSettings& s) noexcept {
  DWORD style = s.decorations ? WS_OVERLAPPEDWINDOW : (WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  if (!s.resizable) style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
  if (!s.maximizable) style &= ~static_cast<DWORD>(WS_MAXIMIZEBOX);
  if (!s.minimizable) style &= ~static_cast<DWORD>(WS_MINIMIZEBOX);
  return style | WS_CLIPCHILDREN;
}

DWORD ex_style_of(const WindowSettings& s) noexcept {
  DWORD ex_style = 0;
  if (s.always_on_top) ex_style |= WS_EX_TOPMOST;
  if (s.skip_taskbar) ex_style |= WS_EX_TOOLWINDOW;
  return ex_style;
}

// The web view of a window. This build has no WebView2 engine to host: a
// missing runtime gets its dialog, a present one a plain error.
quorvane::platform::Status<ShellError> create_web_view(HWND window) {
  // Either branch returns an error; a missing runtime also shows the modal dialog, owned by the
  // window, before returning.
  std::optional<std::wstring> version = win32::installed_webview2_version();
  if (!version) {
    win32::show_missing_runtime_dialog(window);
    return quorvane::platform::Err{ShellError{"WebView2", "Could not find the WebView2 Runtime."}};
  }
  std::string found = quorvane::platform::win32::narrow(*version).value_or("?");
  return quorvane::platform::Err{ShellError{
      "WebView2", "the WebView2 Runtime " + found + " is installed, but this build cannot host the WebView2 engine"}};
}

}  // namespace

quorvane::platform::Status<ShellError> create_window(RuntimeHost& host, const WindowSettings& s) {
  if (!register_window_class()) {
    return quorvane::platform::Err{ShellError{"WindowCreation", "the window class could not be registered"}};
  }
  const DWORD style = style_of(s);
  const DWORD ex_style = ex_style_of(s);

  // The window opens on the primary monitor, at that monitor's scale.
  HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  // At 144 DPI, for example, 800 x 600 logical becomes a 1200 x 900 client area, and the outer
  // size adds the frame at that DPI.
  const UINT dpi = dpi_of_monitor(monitor);
  const SIZE outer = outer_size(scaled(s.width, dpi), scaled(s.height, dpi), style, ex_style, dpi);
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // Centering uses the work area, which leaves out the taskbar: a 1920 x 1040 work area at the
  // origin and a 1216 x 939 window give x = 352, y = 50. An explicit position needs both
  // coordinates and is scaled like a size; otherwise the system places the window.
  if (s.center && GetMonitorInfoW(monitor, &info)) {
    const RECT& work = info.rcWork;
    x = work.left + (work.right - work.left - outer.cx) / 2;
    y = work.top + (work.bottom - work.top - outer.cy) / 2;
  } else if (s.x && s.y) {
    x = scaled(*s.x, dpi);
    y = scaled(*s.y, dpi);
  }

  auto data = std::make_unique<WindowData>();
  data->min_width = s.min_width;
  data->min_height = s.min_height;
  data->max_width = s.max_width;
  data->max_height = s.max_height;
  // Two icons are made from the same pixels, one for each WM_SETICON size. Each is destroyed by
  // WindowData's destructor, and a failed conversion leaves that one null.
  if (const auto& icon = host.window_icon()) {
    data->big_icon = icon_from_rgba(*icon);
    data->small_icon = icon_from_rgba(*icon);
  }

  const std::wstring title = quorvane::platform::win32::widen(s.title);
  HWND window = CreateWindowExW(ex_style, kWindowClass, title.c_str(), style, x, y, outer.cx, outer.cy, nullptr,
                                nullptr, GetModuleHandleW(nullptr), data.get());
  if (window == nullptr) {
    return quorvane::platform::Err{ShellError{
        "WindowCreation", "the system refused to create the window (error " + std::to_string(GetLastError()) + ")"}};
  }
  // After a successful CreateWindowExW, the pointer is released to the window, which deletes it on
  // WM_NCDESTROY. The open count rises only now that a window exists.
  WindowData* kept = data.release();  // the window owns it now
  window_opened();
  if (kept->big_icon != nullptr) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(kept->big_icon));
  if (kept->small_icon != nullptr) {
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(kept->small_icon));
  }
  if (!s.closable) {
    if (HMENU menu = GetSystemMenu(window, FALSE)) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  }
  if (s.visible) {
    ShowWindow(window, s.maximized ? SW_MAXIMIZE : (s.focus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE));
    UpdateWindow(window);
  }

  // On a failed web view the window is destroyed; its WM_NCDESTROY frees its data and lowers the
  // open count raised above.
  if (auto view = create_web_view(window); !view) {
    DestroyWindow(window);
    return view;
  }
  return quorvane::platform::Unit{};
}

// On Win32, assets are served from this http origin rather than from the GTK backend's own scheme.
std::string asset_origin() { return "http://trellis.localhost"; }

}  // namespace trellis::runtime
