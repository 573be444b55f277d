#include "tests/shell/start_up/journal_backend.hpp"

#include "shell/runtime/backend.hpp"

namespace trellis {
namespace testing {

StartUpJournal& journal() {
  static StartUpJournal j;
  return j;
}

}  // namespace testing

namespace runtime {

quorvane::platform::Status<ShellError> prepare_engine(const ShellConfig&) {
  testing::journal().steps.emplace_back("prepare engine");
  return quorvane::platform::Unit{};
}

quorvane::platform::Status<ShellError> create_event_loop() {
  testing::journal().steps.emplace_back("create loop");
  return quorvane::platform::Unit{};
}

// Runs the start step once, as the real loops do when they begin, writes
// down how it ended, and goes back to the test.
void run_event_loop(RuntimeHost& app) {
  testing::StartUpJournal& j = testing::journal();
  j.host = &app;
  j.steps.emplace_back("loop runs");
  auto started = app.start();
  j.steps.emplace_back(started ? std::string("started") : "start failed: " + started.error().text());
  throw testing::LoopRan{};
}

void quit_event_loop() noexcept {}

quorvane::platform::Status<ShellError> create_window(RuntimeHost&, const WindowSettings& settings) {
  testing::StartUpJournal& j = testing::journal();
  j.steps.push_back("window " + settings.label);
  if (j.failing_windows.contains(settings.label)) {
    return quorvane::platform::Err{ShellError{"WindowCreation", "no window " + settings.label}};
  }
  return quorvane::platform::Unit{};
}

std::string asset_origin() { return "trellis://localhost"; }

}  // namespace runtime
}  // namespace trellis
