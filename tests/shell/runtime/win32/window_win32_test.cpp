// The window the backend makes from its settings, read from the window
// itself: client size, place, and the limits a resize stops at. This build
// cannot host the web view, so creating a window ends with the window
// destroyed again (with a runtime registered: a plain error, no dialog); a
// hook on the window's destruction reads it just before. Needs a display.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "config/app_context.hpp"
#include "config/parts.hpp"
#include "shell/runtime/backend.hpp"
#include "shell/runtime/win32/webview2_runtime.hpp"
#include "tests/support/test_app.hpp"

namespace {

// What the hook read from the first window of the backend's class.
struct Seen {
  bool seen = false;
  SIZE client{};
  RECT outer{};
  RECT work{};
  SIZE shrunk{};  // client size after asking for 200x150 outside
  SIZE grown{};   // client size after asking for 4000x3000 outside
};
Seen g_seen;

SIZE client_size(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return SIZE{client.right, client.bottom};
}

LRESULT CALLBACK on_window_event(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_DESTROYWND && !g_seen.seen) {
    auto window = reinterpret_cast<HWND>(wparam);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == L"trellis_window") {
      g_seen.seen = true;
      g_seen.client = client_size(window);
      GetWindowRect(window, &g_seen.outer);
      MONITORINFO monitor{};
      monitor.cbSize = sizeof monitor;
      GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
      g_seen.work = monitor.rcWork;
      const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
      SetWindowPos(window, nullptr, 0, 0, 200, 150, flags);
      g_seen.shrunk = client_size(window);
      SetWindowPos(window, nullptr, 0, 0, 4000, 3000, flags);
      g_seen.grown = client_size(window);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// The per-user runtime key, so that window creation fails without the dialog.
class RegisteredRuntime : public testing::Test {
 protected:
  const std::wstring key_ = L"Software\\" + std::wstring(trellis::runtime::win32::kWebView2ClientKey);
  void SetUp() override {
    const std::wstring pv = L"120.0.2210.91";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), L"pv", REG_SZ, pv.c_str(),
                              static_cast<DWORD>((pv.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }
};

std::string text(SIZE size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); }

TEST_F(RegisteredRuntime, TheWindowHasItsSizePlaceAndLimitsAt96Dpi) {
  trellis::AppContext context = quorvane::build_app_context(quorvane::assemble_asset_table());
  ASSERT_FALSE(context.config.app_settings.windows.empty());
  trellis::WindowSettings placed;
  placed.width = 640;
  placed.height = 480;
  placed.x = 100;
  placed.y = 50;
  placed.max_width = 800;
  placed.max_height = 600;
  trellis::WindowSettings narrowest;
  narrowest.width = 1000;
  narrowest.height = 500;
  narrowest.center = true;
  narrowest.min_width = 700;
  struct Case {
    const char* what;
    trellis::WindowSettings settings;
    std::string client;
    bool centred;
    std::optional<POINT> at;       // its outer top left corner
    std::optional<long> shrunk_x;  // client width a shrink stops at
    std::optional<long> shrunk_y;
    std::optional<std::string> grown;  // client size a growth stops at
  };
  const std::vector<Case> cases = {
      {"the configured main window", context.config.app_settings.windows.front(), "1280x800", true, std::nullopt, 900,
       600, std::nullopt},
      {"placed, with a maximum", placed, "640x480", false, POINT{100, 50}, std::nullopt, std::nullopt, "800x600"},
      {"centred, with a minimum width only", narrowest, "1000x500", true, std::nullopt, 700, std::nullopt,
       std::nullopt},
  };
  auto app = trellis::testing::built_app([](trellis::CommandInvocation) { return false; });
  ASSERT_TRUE(app);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_seen = Seen{};
    HHOOK hook = SetWindowsHookExW(WH_CBT, on_window_event, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    auto created = trellis::runtime::create_window(*app, c.settings);
    UnhookWindowsHookEx(hook);

    ASSERT_FALSE(created.ok());
    EXPECT_EQ(created.error().kind, "WebView2");
    ASSERT_TRUE(g_seen.seen) << "no window was made";
    EXPECT_EQ(text(g_seen.client), c.client);
    const RECT& outer = g_seen.outer;
    const RECT& work = g_seen.work;
    if (c.centred) {
      EXPECT_LE(std::labs((outer.left - work.left) - (work.right - outer.right)), 1) << "centred across";
      EXPECT_LE(std::labs((outer.top - work.top) - (work.bottom - outer.bottom)), 1) << "centred down";
    }
    if (c.at) {
      EXPECT_EQ(outer.left, c.at->x);
      EXPECT_EQ(outer.top, c.at->y);
    }
    // Without a limit of its own, the window shrinks below 200 wide.
    EXPECT_EQ(g_seen.shrunk.cx, c.shrunk_x.value_or(g_seen.shrunk.cx < 200 ? g_seen.shrunk.cx : -1))
        << "shrunk to " << text(g_seen.shrunk);
    if (c.shrunk_y) {
      EXPECT_EQ(g_seen.shrunk.cy, *c.shrunk_y) << "shrunk to " << text(g_seen.shrunk);
    }
    if (c.grown) {
      EXPECT_EQ(text(g_seen.grown), *c.grown);
    }
  }
}

}  // namespace
