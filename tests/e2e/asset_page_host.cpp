// A test host: the shell with the program's own context, its one window
// pointed at a path on the asset origin instead of the service. Once the page
// has loaded it writes a report of what the page is and what the screen
// shows, then quits.
//
// Environment: ASSET_PAGE_PATH (the path to open on the asset origin, e.g.
// "/no/such/page", or a whole address) and ASSET_PAGE_REPORT (the report
// file; a screenshot goes beside it as .png).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "config/app_context.hpp"
#include "config/parts.hpp"
#include "platform/panic.hpp"
#include "shell/builder.hpp"
#include "shell/runtime/backend.hpp"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 500;

struct Probe {
  std::string report_path;
  std::string address;     // what the window was pointed at, as the page reports it
  std::string page;        // what the page said of itself, once it is that page, loaded
  std::string last_facts;  // the page's latest answer, while it is not yet
  bool asking = false;     // a question to the page is under way
  int ticks = 0;
  std::string last_shot;                 // the description of the previous screenshot
  JSCContext* script_context = nullptr;  // held until the process ends; see on_page_facts
};

WebKitWebView* find_view() {
  GList* toplevels = gtk_window_list_toplevels();
  WebKitWebView* view = nullptr;
  for (GList* l = toplevels; l != nullptr && view == nullptr; l = l->next) {
    if (!GTK_IS_WINDOW(l->data)) continue;
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(l->data));
    if (child != nullptr && WEBKIT_IS_WEB_VIEW(child)) view = WEBKIT_WEB_VIEW(child);
  }
  g_list_free(toplevels);
  return view;
}

struct Rgb {
  int r, g, b;
};

Rgb pixel(GdkPixbuf* shot, int x, int y) {
  const guchar* p =
      gdk_pixbuf_get_pixels(shot) + y * gdk_pixbuf_get_rowstride(shot) + x * gdk_pixbuf_get_n_channels(shot);
  return Rgb{p[0], p[1], p[2]};
}

std::string hex(Rgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

// The web view's area as the screen shows it.
GdkPixbuf* screenshot(WebKitWebView* view) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view));
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  const int w = gtk_widget_get_allocated_width(GTK_WIDGET(view));
  const int h = gtk_widget_get_allocated_height(GTK_WIDGET(view));
  return gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, w, h);
}

// What the test checks in a screenshot: the corners, and the pixels that are
// not the background (their count, their box, the brightest of them).
std::string describe(GdkPixbuf* shot) {
  const int w = gdk_pixbuf_get_width(shot);
  const int h = gdk_pixbuf_get_height(shot);
  std::string out = "size=" + std::to_string(w) + "x" + std::to_string(h) + "\n";
  out += "corners=" + hex(pixel(shot, 1, 1)) + "," + hex(pixel(shot, w - 2, 1)) + "," + hex(pixel(shot, 1, h - 2)) +
         "," + hex(pixel(shot, w - 2, h - 2)) + "\n";
  const Rgb bg = pixel(shot, 1, 1);
  int count = 0, left = w, top = h, right = -1, bottom = -1, brightest = 0;
  Rgb bright{0, 0, 0};
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      const Rgb c = pixel(shot, px, py);
      if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) < 48) continue;
      ++count;
      left = std::min(left, px);
      right = std::max(right, px);
      top = std::min(top, py);
      bottom = std::max(bottom, py);
      if (c.r + c.g + c.b > brightest) {
        brightest = c.r + c.g + c.b;
        bright = c;
      }
    }
  }
  out += "ink_pixels=" + std::to_string(count) + "\n";
  out += "ink_box=" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
         std::to_string(bottom) + "\n";
  out += "ink_brightest=" + hex(bright) + "\n";
  return out;
}

// "rgb(26, 28, 31)" from the page's report as "1a1c1f".
std::string page_background(const std::string& page) {
  int r = -1, g = -1, b = -1;
  const auto at = page.find("background=rgb(");
  if (at == std::string::npos || std::sscanf(page.c_str() + at, "background=rgb(%d, %d, %d)", &r, &g, &b) != 3)
    return "";
  return hex(Rgb{r, g, b});
}

// The view reports "not loading" also before its page process has begun the
// window's load, when the document is still the initial empty one; so the
// facts count only once they come from the address the window was given,
// completely loaded. Until then the page is asked again on the next tick.
void on_page_facts(GObject* object, GAsyncResult* result, gpointer data) {
  auto* probe = static_cast<Probe*>(data);
  probe->asking = false;
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, &error);
  if (value == nullptr) {
    probe->last_facts = std::string("script_error=") + (error != nullptr ? error->message : "?") + "\n";
    g_clear_error(&error);
    return;
  }
  // The engine keeps the answers' script context only some ten seconds
  // after the last one and then destroys its JavaScriptCore VM in this process.
  // That VM's shared_ptr control blocks have no type information, and in the
  // sanitizer build the release runs this program's own instrumented copy of
  // the shared_ptr code, which takes them for broken objects and aborts: on a
  // loaded machine the host can take longer than that to finish. Holding
  // the context until the process ends keeps the VM alive.
  if (probe->script_context == nullptr) probe->script_context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  char* text = jsc_value_to_string(value);
  std::string facts = text;
  g_free(text);
  g_object_unref(value);
  const bool loaded = facts.find("\nready=complete\n") != std::string::npos;
  const bool ours = facts.find("\nhref=" + probe->address + "\n") != std::string::npos;
  if (loaded && ours) {
    probe->page = std::move(facts);
  } else {
    probe->last_facts = std::move(facts);
  }
}

gboolean tick(gpointer data) {
  auto* probe = static_cast<Probe*>(data);
  if (++probe->ticks > 300) {  // 30 s
    std::ofstream(probe->report_path) << "timeout=1\n"
                                      << (probe->page.empty() ? probe->last_facts : probe->page) << probe->last_shot;
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  WebKitWebView* view = find_view();
  if (view == nullptr || webkit_web_view_is_loading(view)) return G_SOURCE_CONTINUE;
  if (probe->page.empty()) {
    if (!probe->asking) {
      probe->asking = true;
      const char* script =
          "[`title=${document.title}`, `text=${document.body ? document.body.innerText.trim() : ''}`,"
          " `lang=${document.documentElement.lang}`, `href=${location.href}`, `ready=${document.readyState}`,"
          " `background=${document.body ? getComputedStyle(document.body).backgroundColor : ''}`,"
          " `secure=${window.isSecureContext}`, ''].join('\\n')";
      webkit_web_view_evaluate_javascript(view, script, -1, nullptr, nullptr, nullptr, on_page_facts, probe);
    }
    return G_SOURCE_CONTINUE;
  }
  // Wait until the page is painted (its background reaches the corners)
  // and two screenshots in a row agree.
  GdkPixbuf* shot = screenshot(view);
  if (shot == nullptr) return G_SOURCE_CONTINUE;
  std::string seen = describe(shot);
  const bool painted = seen.find("corners=" + page_background(probe->page)) != std::string::npos;
  if (!painted || seen != probe->last_shot) {
    probe->last_shot = std::move(seen);
    g_object_unref(shot);
    return G_SOURCE_CONTINUE;
  }
  gdk_pixbuf_save(shot, (probe->report_path + ".png").c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
  std::ofstream(probe->report_path) << probe->page << seen;
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main() {
  const char* path = std::getenv("ASSET_PAGE_PATH");
  const char* report = std::getenv("ASSET_PAGE_REPORT");
  if (path == nullptr || report == nullptr) {
    std::fputs("asset_page_host: set ASSET_PAGE_PATH and ASSET_PAGE_REPORT\n", stderr);
    return 2;
  }
  static Probe probe;
  probe.report_path = report;
  probe.address = path[0] == '/' ? trellis::runtime::asset_origin() + path : std::string(path);

  trellis::AppContext context = quorvane::build_app_context(quorvane::assemble_asset_table());
  trellis::WindowSettings& window = context.config.app_settings.windows.at(0);
  // A path goes in as a path inside the assets, so that it reaches the engine
  // as written, also with escapes no URL parser takes ("/%zz").
  window.url = path[0] == '/' ? trellis::WindowAddress::app(path)
                              : trellis::WindowAddress::custom(quorvane::platform::unwrap(trellis::Url::parse(path)));
  window.title = "Quorvane asset page";
  window.width = kWidth;
  window.height = kHeight;
  window.min_width.reset();
  window.min_height.reset();

  trellis::Builder builder;
  builder.setup([](trellis::App&) -> quorvane::platform::Status<trellis::ShellError> {
    g_timeout_add(100, tick, &probe);
    return quorvane::platform::Unit{};
  });
  trellis::ShellError error = std::move(builder).run(std::move(context));
  std::fprintf(stderr, "asset_page_host: %s\n", error.debug().c_str());
  return 1;
}
