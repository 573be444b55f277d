#include "config/manifests/module_table.hpp"

namespace quorvane::manifests {
namespace {

// The tray module (the shell runs none, the grants stand all the same): 12 commands.
constexpr std::string_view kCommands[] = {
    "get_by_id",
    "new",
    "remove_by_id",
    "set_icon",
    "set_icon_as_template",
    "set_icon_with_as_template",
    "set_menu",
    "set_show_menu_on_left_click",
    "set_temp_dir_path",
    "set_title",
    "set_tooltip",
    "set_visible",
};
static_assert(ascending(kCommands));

// What the default group grants, in its order.
constexpr std::string_view kGranted[] = {
    "new",
    "get_by_id",
    "remove_by_id",
    "set_icon",
    "set_menu",
    "set_tooltip",
    "set_title",
    "set_visible",
    "set_temp_dir_path",
    "set_icon_as_template",
    "set_icon_with_as_template",
    "set_show_menu_on_left_click",
};

}  // namespace

ModuleTable tray_table() noexcept { return {"core:tray", kCommands, kGranted}; }

}  // namespace quorvane::manifests
