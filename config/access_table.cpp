#include <span>
#include <string>
#include <string_view>

#include "config/ascending.hpp"
#include "config/parts.hpp"
#include "platform/panic.hpp"
#include "shell/shell_name.hpp"

namespace quorvane {
namespace {

// The commands granted to the main window, by module, each list in key order.
// They are what the core manifest's default group resolves to.
constexpr std::string_view kApp[] = {
    "bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
    trellis::kShellVersionCommand, "version",
};
constexpr std::string_view kEvent[] = {"emit", "emit_to", "listen", "unlisten"};
constexpr std::string_view kImage[] = {"from_bytes", "from_path", "new", "rgba", "size"};
constexpr std::string_view kMenu[] = {
    "append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
    "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp", "set_as_window_menu",
    "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text", "text",
};
constexpr std::string_view kPath[] = {
    "basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory",
};
constexpr std::string_view kResources[] = {"close"};
constexpr std::string_view kTray[] = {
    "get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template", "set_menu",
    "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible",
};
constexpr std::string_view kWebview[] = {
    "get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size",
};
constexpr std::string_view kWindow[] = {
    "activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
    "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated",
    "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
    "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size", "primary_monitor",
    "scale_factor", "scene_identifier", "theme", "title",
};

struct GrantedModule {
  std::string_view module;
  std::span<const std::string_view> commands;
};

// Module names in key order; none begins another, so the keys
// "plugin:<module>|<command>" come out ascending.
constexpr std::string_view kModules[] = {"app", "event", "image", "menu", "path", "resources", "tray", "webview",
                                         "window"};
constexpr GrantedModule kGranted[] = {
    {kModules[0], kApp},  {kModules[1], kEvent}, {kModules[2], kImage},   {kModules[3], kMenu},
    {kModules[4], kPath}, {kModules[5], kResources}, {kModules[6], kTray}, {kModules[7], kWebview},
    {kModules[8], kWindow},
};

static_assert(ascending(kModules));
static_assert(ascending(kApp) && ascending(kEvent) && ascending(kImage) && ascending(kMenu) && ascending(kPath) &&
              ascending(kResources) && ascending(kTray) && ascending(kWebview) && ascending(kWindow));
static_assert(std::size(kApp) + std::size(kEvent) + std::size(kImage) + std::size(kMenu) + std::size(kPath) +
                  std::size(kResources) + std::size(kTray) + std::size(kWebview) + std::size(kWindow) ==
              92);

constexpr std::string_view kKeyPrefix = "plugin:";

std::string access_key(std::string_view module, std::string_view command) {
  std::string key;
  key.reserve(kKeyPrefix.size() + module.size() + 1 + command.size());
  key.append(kKeyPrefix).append(module).push_back('|');
  key.append(command);
  return key;
}

// A grant to the window "main", for local pages, without scope. Each entry
// compiles its own pattern.
trellis::AccessEntry main_window_grant() {
  trellis::AccessEntry entry;
  entry.window_patterns.reserve(1);
  entry.window_patterns.push_back(platform::unwrap(trellis::GlobPattern::compile("main")));
  entry.origin = trellis::LocalOrigin{};
  return entry;
}

}  // namespace

trellis::CommandAccessTable build_access_table() {
  trellis::CommandAccessTable table;
  for (const GrantedModule& granted : kGranted) {
    for (std::string_view command : granted.commands) {
      std::vector<trellis::AccessEntry> entries;
      entries.reserve(1);
      entries.push_back(main_window_grant());
      // No key repeats, so nothing comes back.
      (void)table.allowed.insert(access_key(granted.module, command), std::move(entries));
    }
  }
  table.own_manifest_flag = false;
  return table;
}

}  // namespace quorvane
