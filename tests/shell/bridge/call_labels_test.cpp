// A call routed from a web view whose label differs from its window's: the
// router hands the gate the window's label as the window's and the web
// view's as the web view's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/bridge/call_router.hpp"
#include "tests/support/access_entries.hpp"
#include "tests/support/test_app.hpp"

namespace trellis {
namespace {

using testing::entry_for;

struct LabelledCall {
  const char* command;
  const char* window;
  const char* webview;
  CommandReply reply;
};

TEST(RoutedLabels, EachLabelGoesToItsOwnPatterns) {
  CommandAccessTable table;
  table.allowed.insert("plugin:window|title", {entry_for({"main"}, {})});
  table.allowed.insert("plugin:webview|webview_size", {entry_for({}, {"pane"})});
  auto app = testing::built_app([](CommandInvocation) { return false; }, CommandAuthority({}, std::move(table)));
  ASSERT_TRUE(app);
  auto local = LocalOriginTest::make("trellis://localhost", std::nullopt, {});
  ASSERT_TRUE(local);
  const OriginClassifier origins(std::move(local).value());

  // Admitted calls reach the module, which implements none of these yet.
  const LabelledCall cases[] = {
      {"plugin:window|title", "main", "pane", CommandReply::error("Command title not found")},
      {"plugin:window|title", "pane", "main", CommandReply::error("Command plugin:window|title not allowed by ACL")},
      {"plugin:webview|webview_size", "main", "pane", CommandReply::error("Command webview_size not found")},
      {"plugin:webview|webview_size", "pane", "main",
       CommandReply::error("Command plugin:webview|webview_size not allowed by ACL")},
  };
  for (const LabelledCall& c : cases) {
    IncomingCall incoming{
        WebviewRef{app.get(), c.window, c.webview}, c.command, "{}", {}, std::string("trellis://localhost")};
    std::vector<CommandReply> replies;
    route_call(*app, origins, std::move(incoming), [&replies](CommandReply r) { replies.push_back(std::move(r)); });
    ASSERT_EQ(replies.size(), 1u) << c.command;
    EXPECT_EQ(replies[0], c.reply) << c.command << " from window " << c.window << ", web view " << c.webview << ": "
                                   << replies[0].value;
  }
}

}  // namespace
}  // namespace trellis
