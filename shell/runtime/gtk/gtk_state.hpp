#pragma once
// What the GTK backend keeps for the process: the one web context all web
// views share.
#include <webkit2/webkit2.h>

#include <string>

namespace trellis::runtime {
class RuntimeHost;
}

namespace trellis::runtime::gtk {

// The web context, made on first use with the application's own data
// folders and the shell's URI schemes registered.
WebKitWebContext* web_context(RuntimeHost& app);

// Registers the shell's URI schemes on a new web context.
void register_asset_scheme(WebKitWebContext* context, RuntimeHost& app);

// Registers the command scheme, the page script's transport.
void register_command_scheme(WebKitWebContext* context, RuntimeHost& app);
// Gives every frame of `view` the page API at document start.
void install_page_api(WebKitWebView* view, const RuntimeHost& app);

// The URI scheme page calls are posted to.
inline constexpr const char* kCommandScheme = "trellis-ipc";
// The address every page call is posted below: "<command scheme>://localhost/".
const std::string& command_base();

// The object data key under which a window and its web view carry their
// label, for the command transport to read.
inline constexpr const char* kLabelKey = "trellis-label";

// The URI scheme the embedded assets are served under.
inline constexpr const char* kAssetScheme = "trellis";

}  // namespace trellis::runtime::gtk
