// Windows with a WebKitGTK web view, made from their settings.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>

#include "platform/known_folders.hpp"
#include "shell/runtime/backend.hpp"
#include "shell/runtime/open_windows.hpp"
#include "shell/runtime/runtime_host.hpp"
#include "shell/runtime/gtk/web_context_gtk.hpp"

namespace trellis::runtime {
namespace gtk {

// Creates the context on the first call and caches it in a function-local static, so every later
// call returns that same context and ignores `host`. The schemes are registered once, here, before
// any web view can use the context.
WebKitWebContext* web_context(RuntimeHost& host) {
  static WebKitWebContext* shared = nullptr;
  if (shared != nullptr) return shared;
  // The web view keeps its data below the per-user folders, in a folder
  // named after the application, never in a shared default.
  const std::string& id = host.identifier();
  // Where a folder cannot be had, the bare identifier stands (relative to
  // the current folder).
  std::string data = (quorvane::platform::local_app_data_folder().value_or(std::filesystem::path()) / id).string();
  // As with the data folder, a missing cache folder leaves `id` alone, so both fall back to the
  // same relative path.
  std::string cache = (quorvane::platform::cache_folder().value_or(std::filesystem::path()) / id).string();
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                                      "base-cache-directory", cache.c_str(), nullptr);
  shared = webkit_web_context_new_with_website_data_manager(manager);
  // The context holds its own reference to the manager, so the creator's reference is dropped
  // here.
  g_object_unref(manager);
  register_asset_scheme(shared, host);
  register_command_scheme(shared, host);
  return shared;
}

}  // namespace gtk

namespace {

// Connected to each window's destroy signal; the count it lowers ends the loop when it reaches
// zero.
void on_window_destroyed(GtkWidget*, gpointer) { window_closed(); }

std::string start_uri(const WindowAddress& address) {
  if (const Url* url = address.url()) return url->href();
  const std::filesystem::path* asset = address.path();
  if (asset == nullptr) return asset_origin() + "/";
  std::string path = asset->generic_string();
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  return asset_origin() + "/" + path;
}

void apply_icon(GtkWindow* window, const RuntimeHost& host) {
  const auto& icon = host.window_icon();
  // Only a buffer of exactly four bytes per pixel is used: a 32 x 32 icon needs 4096 bytes, and
  // any other length leaves the window without an icon set here.
  if (!icon || icon->rgba.size() != std::size_t{icon->width} * icon->height * 4) return;
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_data(icon->rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon->width),
                               static_cast<int>(icon->height), static_cast<int>(icon->width * 4), nullptr, nullptr);
  gtk_window_set_icon(window, pixbuf);
  g_object_unref(pixbuf);
}

// An absent bound in a set pair becomes 0 for a minimum and G_MAXINT for a maximum, so only the
// given side constrains; with no bounds at all, no hints are set.
void apply_size_limits(GtkWindow* window, const WindowSettings& s) {
  GdkGeometry hints{};
  int mask = 0;
  if (s.min_width || s.min_height) {
    hints.min_width = static_cast<int>(s.min_width.value_or(0));
    hints.min_height = static_cast<int>(s.min_height.value_or(0));
    mask |= GDK_HINT_MIN_SIZE;
  }
  if (s.max_width || s.max_height) {
    hints.max_width = s.max_width ? static_cast<int>(*s.max_width) : G_MAXINT;
    hints.max_height = s.max_height ? static_cast<int>(*s.max_height) : G_MAXINT;
    mask |= GDK_HINT_MAX_SIZE;
  }
  if (mask != 0) gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(mask));
}

}  // namespace

// The shared context is fetched first, so the first window also creates it with its schemes. The
// label is attached before the page API is installed and the page is loaded, so the command
// transport can find it from the first call.
quorvane::platform::Status<ShellError> create_window(RuntimeHost& host, const WindowSettings& s) {
  WebKitWebContext* context = gtk::web_context(host);
  GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (widget == nullptr) return quorvane::platform::Err{ShellError{"WindowCreation", "GTK could not create a window"}};
  GtkWindow* window = GTK_WINDOW(widget);

  gtk_window_set_title(window, s.title.c_str());
  gtk_window_set_default_size(window, static_cast<int>(s.width), static_cast<int>(s.height));
  apply_size_limits(window, s);
  gtk_window_set_resizable(window, s.resizable);
  gtk_window_set_decorated(window, s.decorations);
  gtk_window_set_deletable(window, s.closable);
  gtk_window_set_keep_above(window, s.always_on_top);
  gtk_window_set_keep_below(window, s.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window, s.skip_taskbar);
  gtk_window_set_accept_focus(window, s.focusable);
  gtk_window_set_focus_on_map(window, s.focus);
  if (s.center) {
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  } else if (s.x && s.y) {
    gtk_window_move(window, static_cast<int>(*s.x), static_cast<int>(*s.y));
  }
  if (s.visible_on_all_workspaces) gtk_window_stick(window);
  apply_icon(window, host);

  GtkWidget* view = webkit_web_view_new_with_context(context);
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_enable_javascript(settings, !s.javascript_disabled);
  webkit_settings_set_enable_developer_extras(settings, s.devtools.value_or(false));
  if (s.user_agent) webkit_settings_set_user_agent(settings, s.user_agent->c_str());
  // The window and its one web view carry the same label; the command
  // transport reads each from its own widget.
  g_object_set_data_full(G_OBJECT(widget), gtk::kLabelKey, g_strdup(s.label.c_str()), g_free);
  g_object_set_data_full(G_OBJECT(view), gtk::kLabelKey, g_strdup(s.label.c_str()), g_free);
  gtk::install_page_api(WEBKIT_WEB_VIEW(view), host);
  gtk_container_add(GTK_CONTAINER(window), view);

  // Counted as open before the destroy handler is connected and before anything is shown; a hidden
  // window still counts, so the loop keeps running until that window is destroyed.
  window_opened();
  g_signal_connect(widget, "destroy", G_CALLBACK(on_window_destroyed), nullptr);

  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), start_uri(s.url).c_str());
  if (s.maximized) gtk_window_maximize(window);
  if (s.fullscreen) gtk_window_fullscreen(window);
  if (s.visible) {
    gtk_widget_show_all(widget);
    if (s.focus) gtk_window_present(window);
  }
  return quorvane::platform::Unit{};
}

std::string asset_origin() { return std::string(gtk::kAssetScheme) + "://localhost"; }

}  // namespace trellis::runtime
