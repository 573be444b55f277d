#pragma once
// The GTK backend's web context, which all web views share, and what is
// registered on it: the asset and command schemes, the page API, and the
// label key the command transport reads.
#include <webkit2/webkit2.h>

#include <string>

namespace trellis::runtime {
class RuntimeHost;
}

namespace trellis::runtime::gtk {

// The web context, made on first use with the application's own data
// folders and the shell's URI schemes registered.
WebKitWebContext* web_context(RuntimeHost& host);

// Registers the shell's URI schemes on a new web context.
void register_asset_scheme(WebKitWebContext* context, RuntimeHost& host);

// Registers the command scheme, the page script's transport.
void register_command_scheme(WebKitWebContext* context, RuntimeHost& host);
// Gives every frame of `view` the page API at document start.
void install_page_api(WebKitWebView* view, const RuntimeHost& host);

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
