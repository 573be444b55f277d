// The gate asks the table with the calling window's label and the calling
// web view's label, each for its own patterns: calls whose two labels differ
// show which label went where.
#include <gtest/gtest.h>

#include <string>

#include "shell/acl/gate.hpp"
#include "tests/support/access_entries.hpp"

namespace trellis {
namespace {

using testing::entry_for;

// One key granted by window label only, one by web view label only, one by
// either, and an own command granted by web view label under the own
// manifest.
CommandAuthority labelled_authority() {
  CommandAccessTable table;
  table.allowed.insert("plugin:window|title", {entry_for({"main"}, {})});
  table.allowed.insert("plugin:webview|webview_size", {entry_for({}, {"pane"})});
  table.allowed.insert("plugin:either|x", {entry_for({"win-*"}, {"view-*"})});
  table.allowed.insert("own_by_view", {entry_for({}, {"pane"})});
  table.own_manifest_flag = true;
  return CommandAuthority({}, std::move(table));
}

struct LabelCase {
  const char* command;
  const char* window;
  const char* webview;
  bool admitted;
};

TEST(GateLabels, WindowAndWebViewLabelsEachMeetTheirOwnPatterns) {
  const CommandAuthority authority = labelled_authority();
  const CallOrigin local = CallOrigin::local();
  const LabelCase cases[] = {
      // Granted to the window "main".
      {"plugin:window|title", "main", "pane", true},
      {"plugin:window|title", "main", "other", true},
      {"plugin:window|title", "pane", "main", false},
      {"plugin:window|title", "other", "main", false},
      // Granted to the web view "pane".
      {"plugin:webview|webview_size", "main", "pane", true},
      {"plugin:webview|webview_size", "other", "pane", true},
      {"plugin:webview|webview_size", "pane", "main", false},
      {"plugin:webview|webview_size", "pane", "other", false},
      // Either label may serve, each against its own patterns.
      {"plugin:either|x", "win-1", "other", true},
      {"plugin:either|x", "other", "view-1", true},
      {"plugin:either|x", "view-1", "other", false},
      {"plugin:either|x", "other", "win-1", false},
      {"plugin:either|x", "view-1", "win-1", false},
      // An own command that needs an entry, granted by web view label.
      {"own_by_view", "main", "pane", true},
      {"own_by_view", "pane", "main", false},
  };
  for (const LabelCase& c : cases) {
    GateDecision d = decide_access(authority, c.command, c.window, c.webview, &local);
    EXPECT_EQ(d.admitted, c.admitted) << c.command << " from window " << c.window << ", web view " << c.webview;
    // An admitted call carries the one entry that served it.
    EXPECT_EQ(d.entries.has_value() && d.entries->size() == 1, c.admitted) << c.command;
  }
}

}  // namespace
}  // namespace trellis
