/*
 * Drives route_call through a shell built for the test and checks what each incoming call gets
 * back. The Router fixture's handler records every command it sees and answers only "mine". This
 * lets a test tell whether the access gate let a call reach the handler, and every routed call
 * must produce exactly one reply. Further tests cover the channel fetch command's id checks and
 * its one-shot queue, argument parsing that waits for the gate, and ReplySlot answering only once.
 * They also cover the order of built-in modules, extract_argument's range checks and the
 * local-origin test made while the app builds.
 */
#include "shell/bridge/call_router.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/bridge/arguments.hpp"
#include "shell/modules/builtin_modules.hpp"
#include "shell/modules/shell_state.hpp"
#include "shell/runtime/backend.hpp"
#include "shell/shell_name.hpp"
#include "tests/support/test_app.hpp"

namespace trellis {
namespace {

// Routes calls to a shell built for the test and keeps what came back.
class Router : public ::testing::Test {
 protected:
  // Each test gets a fresh app. The handler logs the command before deciding, so handled_ shows
  // every call the gate admitted, even one the handler declines by returning false.
  void SetUp() override {
    app_ = testing::built_app([this](CommandInvocation call) {
      handled_.push_back(call.message.command);
      if (call.message.command != "mine") return false;
      call.responder.respond(CommandReply::ok("done"));
      return true;
    });
    ASSERT_TRUE(app_);
    local_.emplace(*LocalOriginTest::make("trellis://localhost", std::nullopt, {}));
  }

  // Sends one command from the main window's main web view. The arguments are serialised with
  // dump, so the router receives text just as a page would send it, and the default origin is the
  // local one. Replies are collected in a vector rather than returned singly, so a test can catch
  // a call answered twice or never.
  std::vector<CommandReply> call(std::string command, std::optional<std::string> origin = "trellis://localhost",
                                 nlohmann::json args = nlohmann::json::object()) {
    IncomingCall incoming{
        WebviewRef{app_.get(), "main", "main"}, std::move(command), args.dump(), {}, std::move(origin)};
    std::vector<CommandReply> replies;
    route_call(*app_, *local_, std::move(incoming), [&replies](CommandReply r) { replies.push_back(std::move(r)); });
    return replies;
  }

  std::unique_ptr<App> app_;
  std::optional<OriginClassifier> local_;
  std::vector<std::string> handled_;
};

// One routing expectation: reaches_handler says whether the test handler should have seen the
// command at all, separately from the reply it got.
struct RouteCase {
  std::string command;
  std::optional<std::string> origin;
  CommandReply reply;
  bool reaches_handler;
};

TEST_F(Router, EachCallGetsOneReply) {
  const std::string fetch(kChannelFetchCommand);
  // Local calls reach the handler even when it declines, and a declined command ends as "not
  // found", the empty name included. An outside origin, a missing origin and the literal "null"
  // are refused by the gate before the handler sees them. A module command is refused even from
  // the local page, because this table has no entry for it. The fetch command passes the gate from
  // an outside origin but is answered without the handler, here with a missing-id error.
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
      {fetch, "https://app.quorvane.io", CommandReply::error("invalid args `id` for command `get`: missing"), false},
  };
  for (const RouteCase& c : cases) {
    // Cleared for each case so reaches_handler judges this call alone.
    handled_.clear();
    std::vector<CommandReply> replies = call(c.command, c.origin);
    ASSERT_EQ(replies.size(), 1u) << c.command;
    EXPECT_EQ(replies[0], c.reply) << c.command << ": " << replies[0].value;
    EXPECT_EQ(!handled_.empty(), c.reaches_handler) << c.command;
  }
}

TEST_F(Router, ChannelFetchHandsOutQueuedDataOnce) {
  // The channel queue is state the app registered while building; try_get gives null when it is
  // absent, which the assert turns into a failure.
  ChannelQueue* queue = app_->state().try_get<ChannelQueue>();
  ASSERT_NE(queue, nullptr);
  // push hands back the id under which a later fetch finds this entry.
  std::uint32_t id = queue->push({{"chunk", 1}});
  const std::string fetch(kChannelFetchCommand);

  // No origin at all is enough for the fetch command, unlike "mine" in EachCallGetsOneReply.
  auto first = call(fetch, std::nullopt, {{"id", id}});
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], CommandReply::ok({{"chunk", 1}}));
  // The first fetch consumed the entry, so the same id now finds nothing.
  auto again = call(fetch, std::nullopt, {{"id", id}});
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0], CommandReply::error("no channel data with id " + std::to_string(id)));
  auto bad = call(fetch, std::nullopt, {{"id", "one"}});
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_FALSE(bad[0].success);
}

// The id is page input: only an integer that fits an id is taken; anything
// else is refused before it is converted.
TEST_F(Router, ChannelFetchTakesOnlyAnIdThatFits) {
  const std::string fetch(kChannelFetchCommand);
  const CommandReply refused =
      CommandReply::error("invalid args `id` for command `get`: expected an integer from 0 to 4294967295");
  // Each id text is pasted into raw JSON, so number forms such as 1e20 and 1.0 reach the argument
  // reader exactly as written. Negative, fractional, exponent, out-of-range and non-number values,
  // 1.0 included, all share one refusal. 0 and 4294967295, the ends of the 32-bit unsigned range,
  // pass the check and only then miss in the fixture's empty queue.
  const std::pair<const char*, CommandReply> cases[] = {
      {"-1", refused},
      {"1.5", refused},
      {"1e20", refused},
      {"100000000000000000000", refused},
      {"4294967296", refused},
      {"18446744073709551616", refused},
      {"-9223372036854775809", refused},
      {"1.0", refused},
      {"true", refused},
      {"\"1\"", refused},
      {"null", refused},
      {"[1]", refused},
      {"0", CommandReply::error("no channel data with id 0")},
      {"4294967295", CommandReply::error("no channel data with id 4294967295")},
  };
  for (const auto& [id, reply] : cases) {
    auto replies = call(fetch, "https://app.quorvane.io", nlohmann::json::parse(std::string("{\"id\":") + id + "}"));
    ASSERT_EQ(replies.size(), 1u) << id;
    EXPECT_EQ(replies[0], reply) << id << ": " << replies[0].value;
  }
}

// The gate decides before the arguments are read. An outside origin gets the ACL error even with
// broken or deep text, while the local origin gets the parse error. A run of 2^19 brackets is
// refused as too deep without reaching the handler. An empty text is taken as the empty object, so
// "mine" is then answered.
TEST_F(Router, ArgumentsAreParsedOnlyOnceTheGateAdmits) {
  auto raw = [this](std::string command, std::optional<std::string> origin, std::string arguments) {
    IncomingCall incoming{
        WebviewRef{app_.get(), "main", "main"}, std::move(command), std::move(arguments), {}, std::move(origin)};
    std::vector<CommandReply> replies;
    route_call(*app_, *local_, std::move(incoming), [&replies](CommandReply r) { replies.push_back(std::move(r)); });
    return replies;
  };
  EXPECT_EQ(raw("mine", "https://app.quorvane.io", "{"),
            std::vector{CommandReply::error("Command mine not allowed by ACL")});
  EXPECT_EQ(raw("mine", "trellis://localhost", "{"),
            std::vector{CommandReply::error("invalid command arguments: not JSON")});
  // Too deep is refused unparsed, and only once the gate has admitted the call.
  const std::string deep(std::size_t{1} << 19, '[');
  EXPECT_EQ(raw("mine", "https://app.quorvane.io", deep),
            std::vector{CommandReply::error("Command mine not allowed by ACL")});
  EXPECT_EQ(raw("mine", "trellis://localhost", deep),
            std::vector{CommandReply::error("invalid command arguments: nested too deep")});
  // None of the four refused calls above reached the handler, including the two the gate admitted.
  EXPECT_TRUE(handled_.empty());
  EXPECT_EQ(raw("mine", "trellis://localhost", ""), std::vector{CommandReply::ok("done")});
}

TEST_F(Router, ChannelModuleTakesOnlyItsCommand) {
  // Builds plugin:<channel module name>|put, the shape module commands take, and sends it from the
  // local origin.
  auto other = std::string("plugin:") + std::string(kChannelModuleName) + "|put";
  // Not the fixed fetch command, so it needs an entry like any module command.
  auto replies = call(other);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], CommandReply::error("Command " + other + " not allowed by ACL"));
}

// A ReplySlot passes only its first reply to the callback and then closes. A later reply through
// the slot returns false, a second respond through the responder is dropped, and open() reports
// the slot as spent.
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
  // Module names come back in registration order: the built-in list first, then the channel module
  // last.
  std::vector<std::string_view> expected(std::begin(kBuiltinModuleNames), std::end(kBuiltinModuleNames));
  expected.push_back(kChannelModuleName);
  EXPECT_EQ(app->modules().names(), expected);
  // Pins the channel module's name to an exact text, so changing the constant fails here.
  EXPECT_EQ(kChannelModuleName, "__TRELLIS_CHANNEL__");
  EXPECT_NE(app->state().try_get<EnvironmentState>(), nullptr);
  EXPECT_NE(app->state().try_get<ScopeState>(), nullptr);
  // A second build finds everything taken and says so.
  auto again = app->build();
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().kind, "StateRegistration");
}

// extract_argument gives the same key two readings. As an ApplicationHandle it resolves to the app
// behind the message's WebviewRef, not to the page's 42, while as an int it reads 42. A missing
// key yields an error naming both the key and the command.
TEST(Arguments, ApplicationHandleComesFromTheCaller) {
  auto app = testing::built_app([](CommandInvocation) { return false; });
  ASSERT_TRUE(app);
  InvokeMessage message{WebviewRef{app.get(), "main", "main"}, &app->state(), "cmd", {{"app", 42}}, {}};
  auto handle = extract_argument<ApplicationHandle>("cmd", "app", message);
  ASSERT_TRUE(handle);
  EXPECT_EQ(&handle.value().host(), app.get());
  auto number = extract_argument<int>("cmd", "app", message);
  ASSERT_TRUE(number);
  EXPECT_EQ(number.value(), 42);
  auto missing = extract_argument<int>("cmd", "other", message);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "invalid args `other` for command `cmd`: missing");
}

// Integers convert only when the JSON number lies within the target type. -128 fits int8 but not
// uint8, the int64 maximum fits int64 but not int32, the uint64 maximum fits uint64 but not int64,
// and -1 fits int but not unsigned. A fraction is refused as an int, and the refusal names the
// target's range, here int16's.
TEST(Arguments, IntegersAreTakenOnlyWhenTheyFit) {
  InvokeMessage message{{},
                        nullptr,
                        "cmd",
                        nlohmann::json::parse(R"({"small": -128, "big": 9223372036854775807,
      "top": 18446744073709551615, "minus": -1, "half": 0.5})"),
                        {}};
  // A templated lambda that takes a value only to pick T, and reports whether extracting the key
  // as T succeeded.
  auto fits = [&message]<class T>(T, const char* key) { return extract_argument<T>("cmd", key, message).ok(); };
  EXPECT_TRUE(fits(std::int8_t{}, "small"));
  EXPECT_FALSE(fits(std::uint8_t{}, "small"));
  EXPECT_TRUE(fits(std::int64_t{}, "big"));
  EXPECT_FALSE(fits(std::int32_t{}, "big"));
  EXPECT_TRUE(fits(std::uint64_t{}, "top"));
  EXPECT_FALSE(fits(std::int64_t{}, "top"));
  EXPECT_TRUE(fits(int{}, "minus"));
  EXPECT_FALSE(fits(unsigned{}, "minus"));
  EXPECT_FALSE(fits(int{}, "half"));
  EXPECT_EQ(extract_argument<std::int8_t>("cmd", "small", message).value(), -128);
  EXPECT_EQ(extract_argument<std::int16_t>("cmd", "big", message).error(),
            "invalid args `big` for command `cmd`: expected an integer from -32768 to 32767");
  // Other types convert as before.
  EXPECT_EQ(extract_argument<double>("cmd", "half", message).value(), 0.5);
}

// The test of which pages are the shell's own is made while the shell
// builds: a page at the backend's asset origin is local from the first call,
// and an address the test cannot take stops the build, before any page runs.
TEST(AppBuild, MakesTheLocalOriginTestOrFailsStartUp) {
  std::vector<CommandReply> replies;
  auto app = testing::built_app([](CommandInvocation call) {
    call.responder.respond(CommandReply::ok("done"));
    return true;
  });
  ASSERT_TRUE(app);
  // The same command is sent from the backend's asset origin and from an outside https origin,
  // right after the build. The first is treated as local and handled; the second is refused by the
  // gate.
  for (std::optional<std::string> origin :
       {std::optional<std::string>(runtime::asset_origin()), std::optional<std::string>("https://app.quorvane.io")}) {
    app->call(IncomingCall{WebviewRef{nullptr, "main", "main"}, "mine", "", {}, origin},
              [&replies](CommandReply r) { replies.push_back(std::move(r)); });
  }
  EXPECT_EQ(replies, (std::vector{CommandReply::ok("done"), CommandReply::error("Command mine not allowed by ACL")}));

  // Two front-end addresses the build cannot turn into a local-origin test, one carrying user info
  // and one with an IPv6 loopback host. Each makes build fail with kind LocalOrigin and a detail
  // that mentions the front-end address.
  for (const char* front_end : {"http://user@127.0.0.1:5173/", "http://[::1]:5173/"}) {
    AppContext context = testing::test_context();
    context.config.build_settings.front_end_source = FrontEndSource(Url::parse(front_end).value());
    // The third argument returns success without doing anything, so it adds no failure of its own.
    App failing(
        std::move(context), [](CommandInvocation) { return false; },
        [](App&) -> quorvane::platform::Status<ShellError> { return quorvane::platform::Unit{}; });
    auto built = failing.build();
    ASSERT_FALSE(built) << front_end;
    EXPECT_EQ(built.error().kind, "LocalOrigin") << front_end;
    EXPECT_NE(built.error().detail.find("front-end address"), std::string::npos) << built.error().detail;
  }
}

}  // namespace
}  // namespace trellis
