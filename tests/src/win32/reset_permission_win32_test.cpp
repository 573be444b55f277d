// The reset command on Windows works below the roaming application-data
// folder and touches nothing below the local one, where the web view keeps
// its own data.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/reset_webview_mic_permission.hpp"
#include "tests/platform/win32/unix_link.hpp"
#include "tests/platform/win32_test_support.hpp"
#include "tests/support/test_app.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::platform_test::write_file;

fs::path system_folder(const wchar_t* variable) {
  wchar_t value[32768];
  DWORD n = GetEnvironmentVariableW(variable, value, 32768);
  return n > 0 && n < 32768 ? fs::path(std::wstring(value, n)) : fs::path();
}

// The application's folders below the roaming and the local folder, both
// with a "Permissions" folder at the same place; the test's own, removed
// when it ends.
class ResetPermission : public ::testing::Test {
 protected:
  void SetUp() override {
    roaming_app_ = system_folder(L"APPDATA") / L"com.quorvane.app";
    local_app_ = system_folder(L"LOCALAPPDATA") / L"com.quorvane.app";
    ASSERT_FALSE(roaming_app_.parent_path().empty() || local_app_.parent_path().empty());
    ASSERT_NE(roaming_app_, local_app_);
    if (fs::exists(roaming_app_) || fs::exists(local_app_)) GTEST_SKIP() << "the application's folders exist already";
    owned_ = true;
    fs::create_directories(local_permissions() / L"origin");
    write_file(local_permissions() / L"origin" / L"granted.json", "local");
    write_file(local_app_ / L"WebView2" / L"Default" / L"Preferences", "local");
    fs::create_directories(roaming_default());
    write_file(roaming_default() / L"Preferences", "roaming");
    app_ = trellis::testing::built_app([](trellis::CommandInvocation) { return false; });
    ASSERT_TRUE(app_);
  }
  void TearDown() override {
    if (!owned_) return;
    std::error_code ec;
    fs::remove_all(roaming_app_, ec);
    fs::remove_all(local_app_, ec);
  }

  fs::path roaming_default() const { return roaming_app_ / L"WebView2" / L"Default"; }
  fs::path local_permissions() const { return local_app_ / L"WebView2" / L"Default" / L"Permissions"; }

  std::vector<trellis::CommandReply> reset() {
    return trellis::testing::run_command(*app_, quorvane::reset_webview_mic_permission, "reset_webview_mic_permission");
  }

  void expect_local_untouched() {
    EXPECT_EQ(quorvane::platform_test::read_file(local_permissions() / L"origin" / L"granted.json"), "local");
    EXPECT_EQ(quorvane::platform_test::read_file(local_app_ / L"WebView2" / L"Default" / L"Preferences"), "local");
  }

  fs::path roaming_app_, local_app_;
  bool owned_ = false;
  std::unique_ptr<trellis::App> app_;
};

TEST_F(ResetPermission, RemovesOnlyTheRoamingPermissionFolder) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& permissions);
    std::optional<DWORD> error;  // nothing: success with null
    bool stays;                  // whether "Permissions" is still there after
  };
  const std::vector<Case> cases = {
      {"no folder", [](const fs::path&) {}, std::nullopt, false},
      {"folder with files and folders",
       [](const fs::path& at) {
         fs::create_directories(at / L"origin" / L"deeper");
         write_file(at / L"origin" / L"deeper" / L"granted.json", "roaming");
         write_file(at / L"top.json", "roaming");
       },
       std::nullopt, false},
      {"file in its place", [](const fs::path& at) { write_file(at, "a file"); }, DWORD{ERROR_DIRECTORY}, true},
  };
  const fs::path permissions = roaming_default() / L"Permissions";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(permissions);
    auto replies = reset();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], c.error ? trellis::CommandReply::error(quorvane::platform_test::os_error_text(*c.error))
                                  : trellis::CommandReply::ok(nullptr));
    EXPECT_EQ(fs::exists(permissions), c.stays);
    EXPECT_EQ(quorvane::platform_test::read_file(roaming_default() / L"Preferences"), "roaming");
    expect_local_untouched();
    std::error_code ec;
    fs::remove_all(permissions, ec);
  }
}

// A link to a folder in the folder's place goes, its target stays. Wine
// cannot make links, so there this shows nothing.
TEST_F(ResetPermission, ALinkToAFolderInItsPlaceGoesItsTargetStays) {
  const fs::path permissions = roaming_default() / L"Permissions";
  CreateSymbolicLinkW(permissions.c_str(), local_permissions().c_str(),
                      SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  if (GetFileAttributesW(permissions.c_str()) == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "no links can be made here";

  auto replies = reset();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], trellis::CommandReply::ok(nullptr));
  EXPECT_EQ(GetFileAttributesW(permissions.c_str()), INVALID_FILE_ATTRIBUTES);
  expect_local_untouched();
}

// Under wine a Unix symbolic link in the folder's place is opened as its
// target: the removal refuses it, so neither the link nor the local folder it
// points to is touched, and the reply says why.
TEST_F(ResetPermission, AUnixLinkInItsPlaceLeavesItsTargetAlone) {
  const fs::path permissions = roaming_default() / L"Permissions";
  if (!quorvane::platform_test::make_unix_link(permissions, local_permissions())) {
    GTEST_SKIP() << "no Unix links here: not under wine";
  }

  auto replies = reset();
  const bool link_stays = quorvane::platform_test::listed(permissions);
  const bool link_removed = quorvane::platform_test::remove_unix_link(permissions);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], trellis::CommandReply::error(quorvane::platform_test::os_error_text(ERROR_NOT_SUPPORTED)));
  EXPECT_TRUE(link_stays);
  EXPECT_TRUE(link_removed);
  expect_local_untouched();
}

}  // namespace
