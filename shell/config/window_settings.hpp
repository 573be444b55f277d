/*
 * Declares the value types of a window's options and WindowSettings, whose member initializers are
 * the settings a window gets when nothing else is given. An optional member leaves its choice
 * unset instead of picking a value. Every type here uses defaulted equality, so two settings
 * compare equal only when each option matches, down to nested effects, colors and addresses.
 */
#pragma once
// One window's settings: 61 options, in declaration order.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/config/window_address.hpp"
#include "shell/text/url.hpp"

namespace trellis {

// Both sides are unsigned and default to zero, so a default margin is zero by zero.
struct PreventOverflowMargin {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const PreventOverflowMargin&, const PreventOverflowMargin&) = default;
};
// Kind 0: a flag; kind 1: a margin.
using PreventOverflow = std::variant<bool, PreventOverflowMargin>;

// Each enumerator's number is given explicitly, so reordering the enumerators keeps their values.
enum class Theme : std::uint8_t { Light = 0, Dark = 1 };
enum class TitleBarStyle : std::uint8_t { Visible = 0, Transparent = 1, Overlay = 2 };
enum class BackgroundThrottling : std::uint8_t { Disabled = 0, Suspend = 1, Throttle = 2 };
enum class ScrollBarStyle : std::uint8_t { Default = 0, FluentOverlay = 1 };

struct LogicalPosition {
  double x = 0;
  double y = 0;
  friend bool operator==(const LogicalPosition&, const LogicalPosition&) = default;
};

// A default Color has every channel, alpha included, at zero.
struct Color {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

// The default is an empty effects list with state, radius and color all unset.
struct WindowEffects {
  std::vector<std::string> effects;
  std::optional<std::string> state;
  std::optional<double> radius;
  std::optional<Color> color;
  friend bool operator==(const WindowEffects&, const WindowEffects&) = default;
};

// The shell's generic title, used when a window names none.
inline constexpr std::string_view kDefaultWindowTitle = "Trellis App";
// WindowSettings::label starts from this text when a window names no label.
inline constexpr std::string_view kDefaultWindowLabel = "main";

struct WindowSettings {
  std::string label{kDefaultWindowLabel};
  bool create = true;
  // The default address is built directly as an App-kind path to index.html, not run through
  // WindowAddress::from_text.
  WindowAddress url = WindowAddress::app("index.html");
  std::optional<std::string> user_agent;
  bool drag_drop_enabled = true;
  bool center = false;
  // x and y are optional separately, so one can be set while the other stays unset.
  std::optional<double> x;
  std::optional<double> y;
  double width = 800.0;
  double height = 600.0;
  std::optional<double> min_width;
  std::optional<double> min_height;
  std::optional<double> max_width;
  std::optional<double> max_height;
  // Unset is a fourth state beside the flag and the margin: an unset option compares unequal to
  // one holding false.
  std::optional<PreventOverflow> prevent_overflow;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  std::string title{kDefaultWindowTitle};
  bool fullscreen = false;
  bool focus = true;
  bool focusable = true;
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool always_on_bottom = false;
  bool always_on_top = false;
  bool visible_on_all_workspaces = false;
  bool content_protected = false;
  bool skip_taskbar = false;
  std::optional<std::string> window_classname;
  std::optional<Theme> theme;
  TitleBarStyle title_bar_style = TitleBarStyle::Visible;
  std::optional<LogicalPosition> traffic_light_position;
  bool hidden_title = false;
  bool accept_first_mouse = false;
  std::optional<std::string> tabbing_identifier;
  std::optional<std::string> additional_browser_args;
  bool shadow = true;
  std::optional<WindowEffects> window_effects;
  bool incognito = false;
  std::optional<std::string> parent;
  std::optional<Url> proxy_url;
  bool zoom_hotkeys_enabled = false;
  bool browser_extensions_enabled = false;
  bool use_https_scheme = false;
  // Three states compare distinctly: unset, true and false.
  std::optional<bool> devtools;
  std::optional<Color> background_color;
  std::optional<BackgroundThrottling> background_throttling;
  bool javascript_disabled = false;
  bool allow_link_preview = true;
  bool disable_input_accessory_view = false;
  std::optional<std::filesystem::path> data_directory;
  // When set, this is exactly 16 bytes; the array type rules out any other length.
  std::optional<std::array<std::uint8_t, 16>> data_store_identifier;
  ScrollBarStyle scroll_bar_style = ScrollBarStyle::Default;
  std::optional<std::string> activity_name;
  std::optional<std::string> created_by_activity_name;
  std::optional<std::string> requested_by_scene_identifier;
  bool general_autofill_enabled = true;

  // Compares every member in declaration order, so changing any one of the options makes two
  // settings unequal.
  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

}  // namespace trellis
