// The reset when the system names no roaming folder: HOME and
// XDG_CONFIG_HOME unset, empty or relative. The reply is "unknown path" and
// nothing is removed, not even a permission folder where a relative value
// would point from the current folder. Beside them, the rows where a folder
// is named: there the permission folder below it goes.
#include "src/reset_webview_mic_permission.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scoped_variable.hpp"
#include "tests/support/test_app.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::testing::ScopedVariable;

const fs::path kBelowRoaming = fs::path("com.quorvane.app") / "WebView2" / "Default" / "Permissions";

// A folder of the test's own, made the current folder, with a permission
// folder (holding one file) below each roaming folder a case could name.
class ResetWithoutRoamingFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quorvane-unknown-path-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    plant_permission_folders();
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

  // Every place a permission folder waits in: below a home's ".config", a
  // relative config folder, a folder literally named "~", and an absolute
  // config folder.
  std::vector<fs::path> roaming_folders() const {
    return {root_ / "home" / ".config", root_ / "config", root_ / "~" / ".config", root_ / "absolute-config"};
  }
  void plant_permission_folders() const {
    for (const fs::path& roaming : roaming_folders()) {
      fs::create_directories(roaming / kBelowRoaming);
      std::ofstream(roaming / kBelowRoaming / "granted") << "x";
    }
  }
  bool permissions_left(const fs::path& roaming) const { return fs::exists(roaming / kBelowRoaming / "granted"); }

  fs::path root_;
  fs::path previous_;
};

TEST_F(ResetWithoutRoamingFolder, RepliesUnknownPathAndRemovesNothing) {
  struct Case {
    const char* home;             // nullptr: unset
    const char* xdg_config_home;  // nullptr: unset
  };
  const Case cases[] = {
      {nullptr, nullptr}, {"", nullptr},  {nullptr, ""}, {"", ""},       {"home", nullptr},      {nullptr, "config"},
      {"home", "config"}, {"", "config"}, {"home", ""},  {"~", nullptr}, {"./home", "./config"},
  };
  auto app = trellis::testing::built_app([](trellis::CommandInvocation) { return false; });
  ASSERT_TRUE(app);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("HOME=") + (c.home ? "\"" + std::string(c.home) + "\"" : "(unset)") +
                 " XDG_CONFIG_HOME=" + (c.xdg_config_home ? "\"" + std::string(c.xdg_config_home) + "\"" : "(unset)"));
    ScopedVariable home("HOME", c.home);
    ScopedVariable config("XDG_CONFIG_HOME", c.xdg_config_home);
    const std::vector<trellis::CommandReply> replies =
        trellis::testing::run_command(*app, quorvane::reset_webview_mic_permission, "reset_webview_mic_permission");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_FALSE(replies[0].success);
    EXPECT_EQ(replies[0].value, nlohmann::json("unknown path"));
    for (const fs::path& roaming : roaming_folders()) EXPECT_TRUE(permissions_left(roaming)) << roaming;
  }
}

// Where the system does name a folder, the same tree goes there and only
// there; a relative XDG_CONFIG_HOME gives way to an absolute HOME.
TEST_F(ResetWithoutRoamingFolder, ANamedFolderIsTheOneEmptied) {
  struct Case {
    std::optional<std::string> home;
    std::optional<std::string> xdg_config_home;
    fs::path emptied;
  };
  const std::vector<Case> cases = {
      {(root_ / "home").string(), std::nullopt, root_ / "home" / ".config"},
      {std::nullopt, (root_ / "absolute-config").string(), root_ / "absolute-config"},
      {(root_ / "home").string(), "config", root_ / "home" / ".config"},
      {"", (root_ / "absolute-config").string(), root_ / "absolute-config"},
  };
  auto app = trellis::testing::built_app([](trellis::CommandInvocation) { return false; });
  ASSERT_TRUE(app);
  for (const Case& c : cases) {
    SCOPED_TRACE("emptied " + c.emptied.string());
    plant_permission_folders();
    ScopedVariable home("HOME", c.home ? c.home->c_str() : nullptr);
    ScopedVariable config("XDG_CONFIG_HOME", c.xdg_config_home ? c.xdg_config_home->c_str() : nullptr);
    const std::vector<trellis::CommandReply> replies =
        trellis::testing::run_command(*app, quorvane::reset_webview_mic_permission, "reset_webview_mic_permission");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(replies[0].success) << replies[0].value;
    EXPECT_EQ(replies[0].value, nlohmann::json(nullptr));
    for (const fs::path& roaming : roaming_folders()) {
      EXPECT_EQ(permissions_left(roaming), roaming != c.emptied) << roaming;
    }
    EXPECT_TRUE(fs::is_directory(c.emptied / kBelowRoaming.parent_path())) << "Default stays";
  }
}

}  // namespace
