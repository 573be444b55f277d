// The dialog shown when no WebView2 runtime is installed.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "platform/win32/system_function.hpp"
#include "shell/runtime/win32/webview2_runtime.hpp"

namespace trellis::runtime::win32 {
namespace {

using TaskDialogIndirectFn = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// The task dialog lives in Common Controls 6 only, which the executable's
// manifest asks for; looked up at run time so that the program still
// starts, and still tells the user, where an older comctl32 is loaded.
TaskDialogIndirectFn task_dialog_indirect() noexcept {
  static const auto fn =
      quorvane::platform::win32::system_function<TaskDialogIndirectFn>(L"comctl32.dll", "TaskDialogIndirect");
  return fn;
}

HRESULT CALLBACK on_dialog_event(HWND dialog, UINT notification, WPARAM, LPARAM lparam, LONG_PTR) {
  if (notification == TDN_HYPERLINK_CLICKED) {
    // Only the dialog's own link is ever opened.
    const auto* href = reinterpret_cast<const wchar_t*>(lparam);
    if (href != nullptr && std::wstring_view(href) == kWebView2DownloadUrl) {
      ShellExecuteW(dialog, L"open", href, nullptr, nullptr, SW_SHOWNORMAL);
    }
  }
  return S_OK;
}

std::wstring dialog_text(bool with_link) {
  const std::wstring url(kWebView2DownloadUrl);
  std::wstring text = L"Could not find the WebView2 Runtime.\n\nMake sure it is installed or download it from ";
  text += with_link ? L"<A HREF=\"" + url + L"\">" + url + L"</A>" : url;
  text += L"\n\nYou may have it installed on another user account, but it is not available for this one.";
  return text;
}

}  // namespace

void show_missing_runtime_dialog(HWND owner) {
  if (TaskDialogIndirectFn show = task_dialog_indirect()) {
    const std::wstring text = dialog_text(true);
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_ENABLE_HYPERLINKS;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = L"Error";
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = text.c_str();
    config.pfCallback = on_dialog_event;
    if (SUCCEEDED(show(&config, nullptr, nullptr, nullptr))) return;
  }
  // Without the task dialog: the same words, the address as plain text.
  const std::wstring text = dialog_text(false);
  MessageBoxW(owner, text.c_str(), L"Error", MB_OK | MB_ICONERROR);
}

}  // namespace trellis::runtime::win32
