/*
 * Turns each window setting into text through overloads of `words`, chosen by the field's type,
 * and lists the results as (key, text) pairs in one fixed order, so a test can compare a whole
 * window against expected text. Optional fields read "absent" or their value's text, and addresses
 * and the overflow choice start with a numeric kind.
 */
#pragma once
// A window's 61 options as (key, value in words), in declaration order: what
// the tests hold the settings against.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "shell/config/window_settings.hpp"

namespace trellis::testing {
namespace window_words {

inline std::string words(bool v) { return v ? "true" : "false"; }
// Strings are wrapped in double quotes, with their characters as they stand.
inline std::string words(const std::string& v) { return "\"" + v + "\""; }
// `to_chars` gives the shortest text that reads back as the same double, so whole numbers lack a
// point: 800 gives "800" and then "800.0", while 0.5 and "1e+20" already hold '.' or 'e' and stay
// as they are.
inline std::string words(double v) {
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  std::string text(buffer, end);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}
inline std::string words(std::uint32_t v) { return std::to_string(v); }
// Enums show their numeric value, not a name, so reordering the enumerators changes the expected
// text.
template <class E>
  requires std::is_enum_v<E>
inline std::string words(E v) { return std::to_string(static_cast<unsigned>(v)); }
inline std::string words(const Url& v) { return v.href(); }
// The generic form uses forward slashes, so the text is the same on every platform.
inline std::string words(const std::filesystem::path& v) { return "path " + v.generic_string(); }
// The kind is the enum's number, followed by the URL's href when there is a URL, otherwise by the
// path.
inline std::string words(const WindowAddress& v) {
  std::string kind = "kind " + std::to_string(static_cast<unsigned>(v.kind)) + ": ";
  if (const Url* url = v.url()) return kind + url->href();
  return kind + v.path()->generic_string();
}
// The variant's alternative is named by a kind: a plain flag is kind 0, and a margin is kind 1
// with its width and height.
inline std::string words(const PreventOverflow& v) {
  if (const bool* flag = std::get_if<bool>(&v)) return "kind 0: " + words(*flag);
  const auto& m = std::get<PreventOverflowMargin>(v);
  return "kind 1: " + words(m.width) + " x " + words(m.height);
}
inline std::string words(const LogicalPosition& v) { return words(v.x) + ", " + words(v.y); }
inline std::string words(const Color& v) {
  return "rgba(" + std::to_string(v.red) + ", " + std::to_string(v.green) + ", " + std::to_string(v.blue) + ", " +
         std::to_string(v.alpha) + ")";
}
// Only the number of effects is shown, not which ones they are.
inline std::string words(const WindowEffects& v) { return std::to_string(v.effects.size()) + " effects"; }
// A 16-byte array shows only its size, so its contents never affect a comparison.
inline std::string words(const std::array<std::uint8_t, 16>&) { return "16 bytes"; }
template <class T>
inline std::string words(const std::optional<T>& v) {
  return v ? words(*v) : std::string("absent");
}

}  // namespace window_words

// The keys are the settings' camelCase names, in the order of the `add` calls below.
inline std::vector<std::pair<std::string_view, std::string>> describe_window_options(const WindowSettings& s) {
  using window_words::words;
  std::vector<std::pair<std::string_view, std::string>> out;
  // The count matches the 61 `add` calls, so the vector never grows while it is filled.
  out.reserve(61);
  // Keys are kept as views because every key passed is a string literal, which outlives the
  // returned vector.
  auto add = [&out](std::string_view key, std::string value) { out.emplace_back(key, std::move(value)); };
  add("label", words(s.label));
  add("create", words(s.create));
  add("url", words(s.url));
  add("userAgent", words(s.user_agent));
  add("dragDropEnabled", words(s.drag_drop_enabled));
  add("center", words(s.center));
  add("x", words(s.x));
  add("y", words(s.y));
  add("width", words(s.width));
  add("height", words(s.height));
  add("minWidth", words(s.min_width));
  add("minHeight", words(s.min_height));
  add("maxWidth", words(s.max_width));
  add("maxHeight", words(s.max_height));
  add("preventOverflow", words(s.prevent_overflow));
  add("resizable", words(s.resizable));
  add("maximizable", words(s.maximizable));
  add("minimizable", words(s.minimizable));
  add("closable", words(s.closable));
  add("title", words(s.title));
  add("fullscreen", words(s.fullscreen));
  add("focus", words(s.focus));
  add("focusable", words(s.focusable));
  add("transparent", words(s.transparent));
  add("maximized", words(s.maximized));
  add("visible", words(s.visible));
  add("decorations", words(s.decorations));
  add("alwaysOnBottom", words(s.always_on_bottom));
  add("alwaysOnTop", words(s.always_on_top));
  add("visibleOnAllWorkspaces", words(s.visible_on_all_workspaces));
  add("contentProtected", words(s.content_protected));
  add("skipTaskbar", words(s.skip_taskbar));
  add("windowClassname", words(s.window_classname));
  add("theme", words(s.theme));
  add("titleBarStyle", words(s.title_bar_style));
  add("trafficLightPosition", words(s.traffic_light_position));
  add("hiddenTitle", words(s.hidden_title));
  add("acceptFirstMouse", words(s.accept_first_mouse));
  add("tabbingIdentifier", words(s.tabbing_identifier));
  add("additionalBrowserArgs", words(s.additional_browser_args));
  add("shadow", words(s.shadow));
  add("windowEffects", words(s.window_effects));
  add("incognito", words(s.incognito));
  add("parent", words(s.parent));
  add("proxyUrl", words(s.proxy_url));
  add("zoomHotkeysEnabled", words(s.zoom_hotkeys_enabled));
  add("browserExtensionsEnabled", words(s.browser_extensions_enabled));
  add("useHttpsScheme", words(s.use_https_scheme));
  add("devtools", words(s.devtools));
  add("backgroundColor", words(s.background_color));
  add("backgroundThrottling", words(s.background_throttling));
  add("javascriptDisabled", words(s.javascript_disabled));
  add("allowLinkPreview", words(s.allow_link_preview));
  add("disableInputAccessoryView", words(s.disable_input_accessory_view));
  add("dataDirectory", words(s.data_directory));
  add("dataStoreIdentifier", words(s.data_store_identifier));
  add("scrollBarStyle", words(s.scroll_bar_style));
  add("activityName", words(s.activity_name));
  add("createdByActivityName", words(s.created_by_activity_name));
  add("requestedBySceneIdentifier", words(s.requested_by_scene_identifier));
  add("generalAutofillEnabled", words(s.general_autofill_enabled));
  return out;
}

}  // namespace trellis::testing
