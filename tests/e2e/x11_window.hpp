#pragma once
// A few Xlib helpers for tests that look at real windows on a virtual display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class Display {
 public:
  Display() : dpy_(XOpenDisplay(nullptr)) {
    static const bool installed = [] {
      xlib_handler() = XSetErrorHandler(&on_error);
      return true;
    }();
    (void)installed;
  }
  ~Display() {
    if (dpy_ != nullptr) XCloseDisplay(dpy_);
  }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  explicit operator bool() const { return dpy_ != nullptr; }
  ::Display* get() const { return dpy_; }
  ::Window root() const { return DefaultRootWindow(dpy_); }
  int width() const { return DisplayWidth(dpy_, DefaultScreen(dpy_)); }
  int height() const { return DisplayHeight(dpy_, DefaultScreen(dpy_)); }

  std::string title(::Window w) const {
    char* name = nullptr;
    std::string out;
    if (XFetchName(dpy_, w, &name) != 0 && name != nullptr) {
      out = name;
      XFree(name);
    }
    return out;
  }

  // Top-level windows whose title is exactly `title`.
  std::vector<::Window> find_by_title(const std::string& title) const {
    ::Window root_return = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    std::vector<::Window> out;
    XSync(dpy_, False);
    if (XQueryTree(dpy_, root(), &root_return, &parent, &children, &count) == 0) return out;
    for (unsigned i = 0; i < count; ++i) {
      if (this->title(children[i]) == title) out.push_back(children[i]);
    }
    if (children != nullptr) XFree(children);
    return out;
  }

  std::optional<::Window> wait_for_mapped(const std::string& title, std::chrono::seconds limit) const {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      for (::Window w : find_by_title(title)) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(dpy_, w, &a) != 0 && a.map_state == IsViewable) return w;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

  struct Geometry {
    int x, y, width, height;
  };
  Geometry geometry(::Window w) const {
    XWindowAttributes a{};
    XGetWindowAttributes(dpy_, w, &a);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(dpy_, w, root(), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
  }

  std::optional<std::pair<int, int>> min_size(::Window w) const {
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(dpy_, w, &hints, &supplied) == 0 || (hints.flags & PMinSize) == 0) return std::nullopt;
    return std::make_pair(hints.min_width, hints.min_height);
  }

  // What a window manager sends when the user closes the window.
  void send_delete(::Window w) const {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, w, False, NoEventMask, &ev);
    XFlush(dpy_);
  }

 private:
  // A window listed a moment ago may be gone by the time it is asked about:
  // the client under test makes and drops windows of its own as it starts.
  // That is no failure of the client, and the read just finds nothing.
  // Xlib's default handler would end the whole test program instead, so it
  // is left only every other error.
  static XErrorHandler& xlib_handler() {
    static XErrorHandler handler = nullptr;
    return handler;
  }
  static int on_error(::Display* dpy, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    return xlib_handler()(dpy, error);
  }

  ::Display* dpy_;
};

}  // namespace e2e
