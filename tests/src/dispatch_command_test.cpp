/*
 * Tests dispatch_command, the program's handler for page calls, both through the shell's call
 * router and called directly. The fixture points HOME and the XDG folders at a temporary home
 * named by process id, builds an app whose invoke handler records each return value, and sends
 * calls as a local page would. Only exact names are handled; any other name is declined, the shell
 * answers not found, and the reply slot stays open. The reset tests plant a permission folder
 * below the roaming folder and check what goes, what stays, and the system error given when a file
 * or link stands in its place.
 */
#include "src/dispatch_command.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "platform/known_folders.hpp"
#include "shell/bridge/call_router.hpp"
#include "tests/support/scoped_variable.hpp"
#include "tests/support/test_app.hpp"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// A shell whose invoke handler is the program's, with the user folders
// pointed at a temporary home so no real folder is touched.
class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once from sharing one home; TearDown removes
    // the whole tree.
    home_ = fs::temp_directory_path() / ("quorvane-dispatch-" + std::to_string(::getpid()));
    fs::create_directories(home_ / "data");
    fs::create_directories(home_ / "config");
    folders_.emplace_back("HOME", home_.string());
    folders_.emplace_back("XDG_DATA_HOME", (home_ / "data").string());
    folders_.emplace_back("XDG_CONFIG_HOME", (home_ / "config").string());
    // Wraps dispatch_command and appends its verdict to results_, so a test can tell a declined
    // name (false) from a handled one (true) as well as check the reply.
    app_ = trellis::testing::built_app([this](trellis::CommandInvocation call) {
      bool handled = dispatch_command(std::move(call));
      results_.push_back(handled);
      return handled;
    });
    ASSERT_TRUE(app_);
    // The classifier route_call needs; it names the same origin that call() claims, so each call
    // is routed as coming from a local page.
    local_.emplace(*trellis::LocalOriginTest::make("trellis://localhost", std::nullopt, {}));
  }
  void TearDown() override { fs::remove_all(home_); }

  // Calls `command` from a local page; the replies it got.
  std::vector<trellis::CommandReply> call(std::string command, nlohmann::json args = nlohmann::json::object()) {
    // Arguments travel as JSON text, and the last field is the origin that local_ recognises.
    trellis::IncomingCall incoming{trellis::WebviewRef{app_.get(), "main", "main"},
                                   std::move(command),
                                   args.dump(),
                                   {},
                                   std::string("trellis://localhost")};
    std::vector<trellis::CommandReply> replies;
    // Each reply the router sends through the callback is collected, so a test can see none, one
    // or several.
    trellis::route_call(*app_, *local_, std::move(incoming),
                        [&replies](trellis::CommandReply r) { replies.push_back(std::move(r)); });
    return replies;
  }

  // What the reset replies when it finds nothing to remove.
  trellis::CommandReply reset_without_folder() const {
    // The expected reply depends on the platform: where a roaming folder is named, a missing
    // permission folder is success with null, otherwise the error is "unknown path".
    if (quorvane::platform::roaming_app_data_folder()) return trellis::CommandReply::ok(nullptr);
    return trellis::CommandReply::error("unknown path");
  }

  fs::path home_;
  // A list, so each ScopedVariable is built in place and never moved, and all of them stay set for
  // the fixture's life.
  std::list<testing::ScopedVariable> folders_;
  std::unique_ptr<trellis::App> app_;
  std::optional<trellis::OriginClassifier> local_;
  std::vector<bool> results_;
};

TEST_F(Dispatch, DeclinedNamesRunNothingAndTheShellAnswers) {
  // Near misses of the two names: case changes, trailing blank or newline, prefixes, an added
  // suffix, and the empty name.
  const char* declined[] = {
      "Open_mic_settings",
      "open_mic_settingS",
      "open_mic_settings ",
      "open_mic_setting",
      "open_mic",
      "reset_webview_mic_permissioN",
      "Reset_webview_mic_permission",
      "reset_webview_mic_permission ",
      "",
      "open_mic_settings\n",
      "reset_webview_mic_permissionreset",
  };
  for (const char* name : declined) {
    // results_ builds up across calls, so it is cleared to hold exactly this name's single
    // verdict.
    results_.clear();
    auto replies = call(name);
    ASSERT_EQ(replies.size(), 1u) << name;
    EXPECT_EQ(replies[0], trellis::CommandReply::error("Command " + std::string(name) + " not found")) << name;
    EXPECT_EQ(results_, std::vector<bool>{false}) << name;
  }
}

// A module-prefixed name fails before the handler is reached, so results_ stays empty.
TEST_F(Dispatch, ModuleNamesNeverReachIt) {
  auto replies = call("plugin:open_mic_settings|open_mic_settings");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_FALSE(replies[0].success);
  EXPECT_TRUE(results_.empty());
}

// Built by hand with its own reply slot: a declined name must neither send a reply nor close the
// slot, which leaves the shell free to answer.
TEST_F(Dispatch, DeclinedCallGetsNoReplyFromTheDispatcher) {
  int sent = 0;
  auto slot = std::make_shared<trellis::ReplySlot>([&sent](trellis::CommandReply) { ++sent; });
  trellis::CommandInvocation invocation{
      trellis::InvokeMessage{trellis::WebviewRef{app_.get(), "main", "main"}, &app_->state(), "open_mic", {}, {}},
      trellis::CommandResponder(slot), std::nullopt};
  EXPECT_FALSE(dispatch_command(std::move(invocation)));
  EXPECT_EQ(sent, 0);
  EXPECT_TRUE(slot->open());
}

TEST_F(Dispatch, OpenMicSettingsRepliesNullEveryTime) {
  for (nlohmann::json args : {nlohmann::json::object(), nlohmann::json{{"anything", 1}}}) {
    auto replies = call("open_mic_settings", args);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], trellis::CommandReply::ok(nullptr));
  }
  EXPECT_EQ(results_, (std::vector<bool>{true, true}));
}

TEST_F(Dispatch, ResetWithNoFolderChangesNothing) {
  // An argument naming /etc must not steer the reset; the reply is the same as with no arguments.
  for (nlohmann::json args : {nlohmann::json::object(), nlohmann::json{{"app", "/etc"}}}) {
    auto replies = call("reset_webview_mic_permission", args);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], reset_without_folder());
  }
  EXPECT_EQ(results_, (std::vector<bool>{true, true}));
}

// The reset works below the roaming folder ($XDG_CONFIG_HOME here) and
// touches nothing below the local one ($XDG_DATA_HOME), where the web view
// keeps its own data, even a folder of the same name.
TEST_F(Dispatch, ResetRemovesOnlyThePermissionFolder) {
  auto roaming = quorvane::platform::roaming_app_data_folder();
  if (!roaming) GTEST_SKIP() << "the platform names no roaming application-data folder";
  // With XDG_CONFIG_HOME set by the fixture, the roaming folder must be the temporary config
  // folder, so nothing outside the test's home is touched.
  ASSERT_EQ(*roaming, home_ / "config");
  const fs::path defaults = *roaming / "com.quorvane.app" / "WebView2" / "Default";
  fs::create_directories(defaults / "Permissions" / "nested");
  std::ofstream(defaults / "Permissions" / "nested" / "file") << "x";
  // keep is a sibling of Permissions that must survive, and the same subtree below the data folder
  // must survive too.
  std::ofstream(defaults / "keep") << "x";
  const fs::path web_view_data = home_ / "data" / "com.quorvane.app" / "WebView2" / "Default" / "Permissions";
  fs::create_directories(web_view_data);
  std::ofstream(web_view_data / "granted") << "x";

  auto replies = call("reset_webview_mic_permission");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], trellis::CommandReply::ok(nullptr));
  EXPECT_FALSE(fs::exists(defaults / "Permissions"));
  EXPECT_TRUE(fs::exists(defaults / "keep"));
  EXPECT_TRUE(fs::exists(web_view_data / "granted"));

  // A file in the folder's place: nothing removed, the system's error.
  std::ofstream(defaults / "Permissions") << "x";
  replies = call("reset_webview_mic_permission");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_FALSE(replies[0].success);
  EXPECT_NE(replies[0].value.get<std::string>().find("(os error 20)"), std::string::npos);
  EXPECT_TRUE(fs::exists(defaults / "Permissions"));
  EXPECT_TRUE(fs::exists(web_view_data / "granted"));
}

// Links in the folder's place: one to a folder goes and its target stays
// (null); one to a file is no folder (error 20); a broken one counts as
// absent (null, and it stays).
TEST_F(Dispatch, ResetWithALinkInTheFoldersPlace) {
  auto roaming = quorvane::platform::roaming_app_data_folder();
  if (!roaming) GTEST_SKIP() << "the platform names no roaming application-data folder";
  const fs::path permissions = *roaming / "com.quorvane.app" / "WebView2" / "Default" / "Permissions";
  const fs::path target = home_ / "target";
  fs::create_directories(target / "inner");
  std::ofstream(target / "inner" / "kept") << "kept";
  struct Case {
    const char* what;
    fs::path points_to;
    bool folder;
    std::optional<std::string> error_part;  // nothing: success with null
    bool stays;
  };
  const std::vector<Case> cases = {
      {"link to a folder", target, true, std::nullopt, false},
      {"link to a file", target / "inner" / "kept", false, "(os error 20)", true},
      {"broken link", target / "nowhere", false, std::nullopt, true},
  };
  // Each case makes a link in the folder's place, resets, checks the reply and whether the link
  // remains, and checks that the target's content survives; the link is removed at the end so the
  // next case starts clean.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(permissions.parent_path());
    if (c.folder) {
      fs::create_directory_symlink(c.points_to, permissions);
    } else {
      fs::create_symlink(c.points_to, permissions);
    }
    auto replies = call("reset_webview_mic_permission");
    ASSERT_EQ(replies.size(), 1u);
    if (c.error_part) {
      EXPECT_FALSE(replies[0].success);
      EXPECT_NE(replies[0].value.get<std::string>().find(*c.error_part), std::string::npos) << replies[0].value;
    } else {
      EXPECT_EQ(replies[0], trellis::CommandReply::ok(nullptr));
    }
    // symlink_status does not follow the link, so a broken link still reads as a link.
    EXPECT_EQ(fs::is_symlink(fs::symlink_status(permissions)), c.stays);
    EXPECT_TRUE(fs::is_directory(target / "inner"));
    EXPECT_TRUE(fs::exists(target / "inner" / "kept"));
    fs::remove(permissions);
  }
}

}  // namespace
}  // namespace quorvane
