// The shell's start-up, read from the journal of a backend of the tests' own
// (journal_backend.cpp): the engine and the loop first, then, once the loop
// runs, every window whose "create" is set, in list order, then the assets'
// set-up, then the setup hook, each exactly once. A window whose "create" is
// false is never asked for; a failure stops the steps after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/app.hpp"
#include "shell/builder.hpp"
#include "tests/shell/start_up/journal_backend.hpp"
#include "tests/support/test_app.hpp"

namespace trellis {
namespace {

using testing::journal;

// Assets that write their set-up into the journal.
class JournaledAssets final : public AssetProvider {
 public:
  void prepare_assets(App&) override { journal().steps.emplace_back("assets"); }
  std::optional<std::vector<std::uint8_t>> load_asset(std::string_view) const override { return std::nullopt; }
  std::vector<AssetEntry> asset_entries() const override { return {}; }
  std::vector<CspHashItem> csp_hashes_for(std::string_view) const override { return {}; }
};

struct Window {
  const char* label;
  bool create;
};

struct StartUpCase {
  const char* what;
  std::vector<Window> windows;
  std::vector<std::string> failing_windows;
  bool hook_fails;
  std::vector<std::string> steps;  // after "prepare engine", "create loop", "loop runs"
};

// Builds and runs the shell with `windows` configured; the journal, once the
// loop has run its start step and then been started a second time.
std::vector<std::string> start_up(const StartUpCase& c) {
  journal() = {};
  journal().failing_windows.insert(c.failing_windows.begin(), c.failing_windows.end());
  AppContext context = testing::test_context();
  context.assets = std::make_unique<JournaledAssets>();
  context.config.app_settings.windows.clear();
  for (const Window& w : c.windows) {
    WindowSettings settings;
    settings.label = w.label;
    settings.create = w.create;
    context.config.app_settings.windows.push_back(std::move(settings));
  }
  Builder builder;
  builder.setup([hook_fails = c.hook_fails](App& app) -> quorvane::platform::Status<ShellError> {
    // The shell is built by now: the hook can rely on the invoke key.
    journal().steps.emplace_back(app.invoke_key() != nullptr ? "hook" : "hook before the shell was built");
    if (hook_fails) return quorvane::platform::Err{ShellError{"Setup", "the hook failed"}};
    return quorvane::platform::Unit{};
  });
  bool ran = false;
  try {
    ShellError error = std::move(builder).run(std::move(context));
    ADD_FAILURE() << "the shell did not run: " << error.debug();
  } catch (const testing::LoopRan&) {
    ran = true;
  }
  if (!ran || journal().host == nullptr) return journal().steps;
  // A second start, as a loop that began twice would ask for: nothing more.
  App* app = dynamic_cast<App*>(journal().host);
  if (app == nullptr) return journal().steps;
  (void)app->start();
  std::vector<std::string> steps = journal().steps;
  delete app;  // the shell never releases it; the test does
  return steps;
}

TEST(StartUp, StepsInOrderEachOnce) {
  const StartUpCase cases[] = {
      {"one window", {{"main", true}}, {}, false, {"window main", "assets", "hook", "started"}},
      {"a second window whose create is false",
       {{"main", true}, {"second", false}},
       {},
       false,
       {"window main", "assets", "hook", "started"}},
      {"windows created in list order, the one with create false left out",
       {{"main", true}, {"second", false}, {"third", true}},
       {},
       false,
       {"window main", "window third", "assets", "hook", "started"}},
      {"the first window with create false",
       {{"main", false}, {"second", true}},
       {},
       false,
       {"window second", "assets", "hook", "started"}},
      {"no window to create", {{"main", false}}, {}, false, {"assets", "hook", "started"}},
      {"no window at all", {}, {}, false, {"assets", "hook", "started"}},
      {"the first window fails: nothing after it",
       {{"main", true}, {"third", true}},
       {"main"},
       false,
       {"window main", "start failed: no window main"}},
      {"a later window fails: no assets, no hook",
       {{"main", true}, {"third", true}},
       {"third"},
       false,
       {"window main", "window third", "start failed: no window third"}},
      {"a failing window with create false is never asked for",
       {{"main", true}, {"second", false}},
       {"second"},
       false,
       {"window main", "assets", "hook", "started"}},
      {"the hook fails",
       {{"main", true}},
       {},
       true,
       {"window main", "assets", "hook", "start failed: the hook failed"}},
  };
  for (const StartUpCase& c : cases) {
    std::vector<std::string> expected = {"prepare engine", "create loop", "loop runs"};
    expected.insert(expected.end(), c.steps.begin(), c.steps.end());
    EXPECT_EQ(start_up(c), expected) << c.what;
  }
}

}  // namespace
}  // namespace trellis
