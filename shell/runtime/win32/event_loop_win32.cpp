// The Win32 message loop on the process's first thread.
#include <windows.h>

#include <string>

#include "platform/fatal.hpp"
#include "platform/system_error.hpp"
#include "platform/win32/system_function.hpp"
#include "shell/runtime/backend.hpp"
#include "shell/runtime/runtime_host.hpp"
#include "shell/runtime/win32/webview2_runtime_folder.hpp"
#include "shell/runtime/win32/event_loop_win32.hpp"

namespace trellis::runtime {
namespace win32 {
namespace {

// Static initialisation runs on the thread that starts the process.
const DWORD g_first_thread = GetCurrentThreadId();

// Posted to the loop's own thread: the loop has started, run the host's start.
constexpr UINT kStartMessage = WM_APP + 1;

// Per-monitor DPI awareness, with the best call the system has. A refusal
// (older systems, or awareness already set by a manifest) is no error.
void make_dpi_aware() noexcept {
  using SetContextFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  static const auto set_context =
      quorvane::platform::win32::system_function<SetContextFn>(L"user32.dll", "SetProcessDpiAwarenessContext");
  if (set_context != nullptr) {
    if (set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
        set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) {
      return;
    }
  }
  using SetAwarenessFn = HRESULT(WINAPI*)(int);
  constexpr int kPerMonitorAware = 2;  // PROCESS_PER_MONITOR_DPI_AWARE
  static const auto set_awareness =
      quorvane::platform::win32::system_function<SetAwarenessFn>(L"shcore.dll", "SetProcessDpiAwareness");
  if (set_awareness != nullptr) {
    if (SUCCEEDED(set_awareness(kPerMonitorAware))) return;
  }
  (void)SetProcessDPIAware();
}

}  // namespace

DWORD first_thread_id() noexcept { return g_first_thread; }

bool translate_accelerator(MSG&) noexcept { return false; }

void pump_messages(RuntimeHost& host, GetMessageFn get_message) {
  MSG message;
  for (;;) {
    const BOOL got = get_message(&message, nullptr, 0, 0);
    if (got == 0) break;  // WM_QUIT
    if (got == -1) {
      const quorvane::platform::SystemError error = quorvane::platform::last_system_error();
      quorvane::platform::fatal("the message loop could not read its queue: " + error.debug());
    }
    if (message.hwnd == nullptr && message.message == kStartMessage) {
      if (auto started = host.start(); !started)
        quorvane::platform::fatal("Failed to setup app: " + started.error().text());
      continue;
    }
    if (translate_accelerator(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The loop ended normally: after the last window closed, or on a quit.
  quorvane::platform::exit_now(0);
}

}  // namespace win32

quorvane::platform::Status<ShellError> prepare_engine(const ShellConfig& config) {
  return apply_webview2_runtime_folder(config);
}

quorvane::platform::Status<ShellError> create_event_loop() {
  if (GetCurrentThreadId() != win32::first_thread_id()) {
    return quorvane::platform::Err{ShellError{"EventLoop", "the event loop may only be created on the main thread"}};
  }
  win32::make_dpi_aware();
  // Gives the thread its message queue now, so that nothing posted is lost.
  MSG message;
  PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  return quorvane::platform::Unit{};
}

void quit_event_loop() noexcept { PostQuitMessage(0); }

void run_event_loop(RuntimeHost& host) {
  PostThreadMessageW(GetCurrentThreadId(), win32::kStartMessage, 0, 0);
  win32::pump_messages(host, GetMessageW);
}

}  // namespace trellis::runtime
