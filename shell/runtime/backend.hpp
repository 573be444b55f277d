#pragma once
// What a runtime backend gives the shell: its event loop, windows with their
// web views, and the origin it serves the embedded assets from.
#include <string>

#include "platform/result.hpp"
#include "shell/config/shell_config.hpp"
#include "shell/config/window_settings.hpp"
#include "shell/shell_error.hpp"

namespace trellis::runtime {

class RuntimeHost;

// Before the event loop exists: what the web view engine must find in the
// process's environment when it starts (on Windows, the fixed runtime's
// folder); failing to set it is an error.
quorvane::platform::Status<ShellError> prepare_engine(const ShellConfig& config);

// Creates the event loop on the calling thread; refused on any thread but
// the process's first.
quorvane::platform::Status<ShellError> create_event_loop();

// Runs the loop. When it starts it calls `host.start()`; an error there is
// fatal ("Failed to setup app: "). The process ends with 0 once the last
// window has closed or the loop was told to quit.
[[noreturn]] void run_event_loop(RuntimeHost& host);

// Tells the running loop to end; it ends once it has taken the message.
void quit_event_loop() noexcept;

// A window with its web view, loading the window's "url".
quorvane::platform::Status<ShellError> create_window(RuntimeHost& host, const WindowSettings& settings);

// The origin of the embedded assets as this backend's web view sees it:
// "<scheme>://localhost" on WebKitGTK, "http://<host>.localhost" on WebView2.
std::string asset_origin();

}  // namespace trellis::runtime
