// The GTK event loop on the process's first thread.
#include <gtk/gtk.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

#include "platform/fatal.hpp"
#include "shell/runtime/backend.hpp"
#include "shell/runtime/runtime_host.hpp"
#include "shell/runtime/gtk/web_context_gtk.hpp"

namespace trellis::runtime {
namespace {

bool on_first_thread() { return static_cast<pid_t>(syscall(SYS_gettid)) == getpid(); }

gboolean start_app(gpointer data) {
  auto* host = static_cast<RuntimeHost*>(data);
  if (auto started = host->start(); !started) {
    quorvane::platform::fatal("Failed to setup app: " + started.error().text());
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

// WebKitGTK takes nothing from the environment that the shell sets.
quorvane::platform::Status<ShellError> prepare_engine(const ShellConfig&) { return quorvane::platform::Unit{}; }

quorvane::platform::Status<ShellError> create_event_loop() {
  if (!on_first_thread()) {
    return quorvane::platform::Err{ShellError{"EventLoop", "the event loop may only be created on the main thread"}};
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    return quorvane::platform::Err{ShellError{"EventLoop", "failed to initialize GTK: no display"}};
  }
  return quorvane::platform::Unit{};
}

void quit_event_loop() noexcept { gtk_main_quit(); }

void run_event_loop(RuntimeHost& host) {
  g_idle_add_full(G_PRIORITY_HIGH, start_app, &host, nullptr);
  gtk_main();
  // The loop ended normally: after the last window closed, or on a quit.
  quorvane::platform::exit_now(0);
}

}  // namespace trellis::runtime
