/*
 * Lists the 22 menu commands in ascending byte order. The grant list names all 22 again, in the
 * default group's own order, so the default group allows every menu command.
 */
#include "config/manifests/module_table.hpp"

namespace quorvane::manifests {
namespace {

// The menu module: 22 commands.
constexpr std::string_view kCommands[] = {
    "append",
    "create_default",
    "get",
    "insert",
    "is_checked",
    "is_enabled",
    "items",
    "new",
    "popup",
    "prepend",
    "remove",
    "remove_at",
    "set_accelerator",
    "set_as_app_menu",
    "set_as_help_menu_for_nsapp",
    "set_as_window_menu",
    "set_as_windows_menu_for_nsapp",
    "set_checked",
    "set_enabled",
    "set_icon",
    "set_text",
    "text",
};
// Byte order puts "set_as_window_menu" before "set_as_windows_menu_for_nsapp", because '_' sorts
// below 's'.
static_assert(ascending(kCommands));

// What the default group grants, in its order.
constexpr std::string_view kGranted[] = {
    "new",
    "append",
    "prepend",
    "insert",
    "remove",
    "remove_at",
    "items",
    "get",
    "popup",
    "create_default",
    "set_as_app_menu",
    "set_as_window_menu",
    "text",
    "set_text",
    "is_enabled",
    "set_enabled",
    "set_accelerator",
    "set_as_windows_menu_for_nsapp",
    "set_as_help_menu_for_nsapp",
    "is_checked",
    "set_checked",
    "set_icon",
};

}  // namespace

ModuleTable menu_table() noexcept { return {"core:menu", kCommands, kGranted}; }

}  // namespace quorvane::manifests
