#include "config/manifests/module_table.hpp"
#include "shell/shell_name.hpp"

namespace quorvane::manifests {
namespace {

// The application module: 15 commands.
constexpr std::string_view kCommands[] = {
    "app_hide",
    "app_show",
    "bundle_type",
    "default_window_icon",
    "fetch_data_store_identifiers",
    "identifier",
    "name",
    "register_listener",
    "remove_data_store",
    "remove_listener",
    "set_app_theme",
    "set_dock_visibility",
    "supports_multiple_windows",
    trellis::kShellVersionCommand,
    "version",
};
// The shell-version command takes its place by its name.
static_assert(ascending(kCommands));

// What the default group grants, in its order.
constexpr std::string_view kGranted[] = {
    "version",
    "name",
    trellis::kShellVersionCommand,
    "identifier",
    "bundle_type",
    "register_listener",
    "remove_listener",
    "supports_multiple_windows",
};

}  // namespace

ModuleTable app_table() noexcept { return {"core:app", kCommands, kGranted}; }

}  // namespace quorvane::manifests
