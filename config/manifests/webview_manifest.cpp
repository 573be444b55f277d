/*
 * Lists the 18 webview commands in byte order, of which the default group grants 4. The other 14
 * still get allow and deny entries, but the "core" default group reaches none of them, so they
 * never enter the access table.
 */
#include "config/manifests/module_table.hpp"

namespace quorvane::manifests {
namespace {

// The webview module: 18 commands.
constexpr std::string_view kCommands[] = {
    "clear_all_browsing_data",
    "create_webview",
    "create_webview_window",
    "get_all_webviews",
    "internal_toggle_devtools",
    "print",
    "reparent",
    "set_webview_auto_resize",
    "set_webview_background_color",
    "set_webview_focus",
    "set_webview_position",
    "set_webview_size",
    "set_webview_zoom",
    "webview_close",
    "webview_hide",
    "webview_position",
    "webview_show",
    "webview_size",
};
// Fails to compile if an added command breaks the ascending byte order.
static_assert(ascending(kCommands));

// What the default group grants, in its order.
constexpr std::string_view kGranted[] = {
    "get_all_webviews",
    "webview_position",
    "webview_size",
    "internal_toggle_devtools",
};

}  // namespace

ModuleTable webview_table() noexcept { return {"core:webview", kCommands, kGranted}; }

}  // namespace quorvane::manifests
