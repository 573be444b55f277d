#pragma once
// Finding an installed WebView2 runtime the way Microsoft documents it: the
// EdgeUpdate client key of the runtime, per machine or per user, whose "pv"
// value names an installed version.
#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

namespace trellis::runtime::win32 {

// The EdgeUpdate client id of the WebView2 runtime.
inline constexpr std::wstring_view kWebView2ClientKey =
    L"Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

// True when a "pv" value names an installed runtime: not empty, not "0.0.0.0".
bool is_installed_version(std::wstring_view pv) noexcept;

// The installed runtime's version, from the first key that has one: per
// machine (64-bit and 32-bit views), then per user.
std::optional<std::wstring> installed_webview2_version();

// The modal "Error" dialog for a missing runtime, owned by `owner`; returns
// when it is closed.
void show_missing_runtime_dialog(HWND owner);

// Microsoft's download page, linked from the dialog.
inline constexpr std::wstring_view kWebView2DownloadUrl =
    L"https://developer.microsoft.com/en-us/microsoft-edge/webview2/";

}  // namespace trellis::runtime::win32
