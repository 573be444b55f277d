#include "shell/bridge/call_router.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/bridge/arguments.hpp"
#include "shell/modules/builtin_modules.hpp"
#include "shell/modules/shell_state.hpp"
#include "shell/shell_name.hpp"
#include "tests/support/test_app.hpp"

namespace trellis {
namespace {

// Routes calls to a shell built for the test and keeps what came back.
class Router : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = testing::built_app([this](CommandInvocation call) {
      handled_.push_back(call.message.command);
      if (call.message.command != "mine") return false;
      call.responder.respond(CommandReply::ok("done"));
      return true;
    });
    ASSERT_TRUE(app_);
    local_ = LocalOriginTest::make("trellis://localhost", std::nullopt, {});
  }

  std::vector<CommandReply> call(std::string command, std::optional<std::string> origin = "trellis://localhost",
                                 nlohmann::json args = nlohmann::json::object()) {
    IncomingCall incoming{WebviewRef{app_.get(), "main", "main"}, std::move(command), std::move(args), {},
                          std::move(origin)};
    std::vector<CommandReply> replies;
    route_call(*app_, *local_, std::move(incoming), [&replies](CommandReply r) { replies.push_back(std::move(r)); });
    return replies;
  }

  std::unique_ptr<App> app_;
  std::optional<LocalOriginTest> local_;
  std::vector<std::string> handled_;
};

struct RouteCase {
  std::string command;
  std::optional<std::string> origin;
  CommandReply reply;
  bool reaches_handler;
};

TEST_F(Router, EachCallGetsOneReply) {
  const std::string fetch(kChannelFetchCommand);
  const RouteCase cases[] = {
      {"mine", "trellis://localhost", CommandReply::ok("done"), true},
      {"open_mic", "trellis://localhost", CommandReply::error("Command open_mic not found"), true},
      {"", "trellis://localhost", CommandReply::error("Command  not found"), true},
      {"mine", "https://app.quorvane.io", CommandReply::error("Command mine not allowed by ACL"), false},
      {"mine", std::nullopt, CommandReply::error("Command mine not allowed by ACL"), false},
      {"mine", "null", CommandReply::error("Command mine not allowed by ACL"), false},
      {"plugin:window|title", "trellis://localhost",
       CommandReply::error("Command plugin:window|title not allowed by ACL"), false},
      {"plugin:window|title", "https://app.quorvane.io",
       CommandReply::error("Command plugin:window|title not allowed by ACL"), false},
      {fetch, "https://app.quorvane.io",
       CommandReply::error("invalid args `id` for command `get`: missing"), false},
  };
  for (const RouteCase& c : cases) {
    handled_.clear();
    std::vector<CommandReply> replies = call(c.command, c.origin);
    ASSERT_EQ(replies.size(), 1u) << c.command;
    EXPECT_EQ(replies[0], c.reply) << c.command << ": " << replies[0].value;
    EXPECT_EQ(!handled_.empty(), c.reaches_handler) << c.command;
  }
}

TEST_F(Router, ChannelFetchHandsOutQueuedDataOnce) {
  ChannelQueue* queue = app_->state().try_get<ChannelQueue>();
  ASSERT_NE(queue, nullptr);
  std::uint32_t id = queue->push({{"chunk", 1}});
  const std::string fetch(kChannelFetchCommand);

  auto first = call(fetch, std::nullopt, {{"id", id}});
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], CommandReply::ok({{"chunk", 1}}));
  auto again = call(fetch, std::nullopt, {{"id", id}});
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0], CommandReply::error("no channel data with id " + std::to_string(id)));
  auto bad = call(fetch, std::nullopt, {{"id", "one"}});
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_FALSE(bad[0].success);
}

TEST_F(Router, ChannelModuleTakesOnlyItsCommand) {
  auto other = std::string("plugin:") + std::string(kChannelModuleName) + "|put";
  // Not the fixed fetch command, so it needs an entry like any module command.
  auto replies = call(other);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], CommandReply::error("Command " + other + " not allowed by ACL"));
}

TEST(ReplySlot, AnswersOnce) {
  int sent = 0;
  auto slot = std::make_shared<ReplySlot>([&sent](CommandReply) { ++sent; });
  CommandResponder responder(slot);
  responder.respond(CommandReply::ok(nullptr));
  EXPECT_FALSE(slot->reply(CommandReply::error("late")));
  responder.respond(CommandReply::ok(nullptr));
  EXPECT_EQ(sent, 1);
  EXPECT_FALSE(slot->open());
}

TEST(Builtins, RegisteredInOrderOnce) {
  auto app = testing::built_app([](CommandInvocation) { return false; });
  ASSERT_TRUE(app);
  std::vector<std::string_view> expected(std::begin(kBuiltinModuleNames), std::end(kBuiltinModuleNames));
  expected.push_back(kChannelModuleName);
  EXPECT_EQ(app->modules().names(), expected);
  EXPECT_EQ(kChannelModuleName, "__TRELLIS_CHANNEL__");
  EXPECT_NE(app->state().try_get<EnvironmentState>(), nullptr);
  EXPECT_NE(app->state().try_get<ScopeState>(), nullptr);
  // A second build finds everything taken and says so.
  auto again = app->build();
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().kind, "StateRegistration");
}

TEST(Arguments, ApplicationHandleComesFromTheCaller) {
  auto app = testing::built_app([](CommandInvocation) { return false; });
  ASSERT_TRUE(app);
  InvokeMessage message{WebviewRef{app.get(), "main", "main"}, &app->state(), "cmd", {{"app", 42}}, {}};
  auto handle = extract_argument<ApplicationHandle>("cmd", "app", message);
  ASSERT_TRUE(handle);
  EXPECT_EQ(&handle.value().app(), app.get());
  auto number = extract_argument<int>("cmd", "app", message);
  ASSERT_TRUE(number);
  EXPECT_EQ(number.value(), 42);
  auto missing = extract_argument<int>("cmd", "other", message);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "invalid args `other` for command `cmd`: missing");
}

}  // namespace
}  // namespace trellis
