// Only the fixed-runtime mode points the web view at a runtime of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/executable.hpp"
#include "shell/runtime/win32/webview2_runtime_folder.hpp"

namespace {

using std::filesystem::path;
using trellis::InstallerMode;

// The folder is the FixedRuntime path joined onto the executable's parent folder, so
// apps/quorvane/quorvane.exe with runtime gives apps/quorvane/runtime. With no executable, or one
// with no parent part, there is none, and each other installer mode gives none.
TEST(WebView2RuntimeFolder, OnlyTheFixedRuntimeModeNamesAFolder) {
  const path exe = path("apps") / "quorvane" / "quorvane.exe";
  struct Case {
    InstallerMode mode;
    std::optional<path> executable;
    std::optional<path> folder;
  };
  const Case cases[] = {
      {trellis::FixedRuntime{"runtime"}, exe, path("apps") / "quorvane" / "runtime"},
      {trellis::FixedRuntime{path("a") / "b"}, exe, path("apps") / "quorvane" / "a" / "b"},
      {trellis::FixedRuntime{"runtime"}, std::nullopt, std::nullopt},          // no executable path
      {trellis::FixedRuntime{"runtime"}, path("quorvane.exe"), std::nullopt},  // no folder
      {trellis::DownloadBootstrapper{true}, exe, std::nullopt},
      {trellis::SkipInstall{}, exe, std::nullopt},
      {trellis::EmbedBootstrapper{}, exe, std::nullopt},
      {trellis::OfflineInstaller{}, exe, std::nullopt},
  };
  for (const Case& c : cases) {
    // The mode's variant index labels a failing case.
    EXPECT_EQ(trellis::webview2_runtime_folder(c.mode, c.executable), c.folder) << c.mode.index();
  }
}

TEST(WebView2RuntimeFolder, TheVariableIsSetOnlyForTheFixedRuntimeMode) {
  const std::string variable(trellis::kWebView2FolderVariable);
  // Seeded first so the test can see that a mode other than the fixed one leaves an inherited
  // value untouched instead of clearing it.
  ASSERT_TRUE(quorvane::platform::set_environment_variable(variable, "inherited").ok());

  trellis::ShellConfig config;
  config.bundle_settings.windows_packaging.installer_mode = trellis::DownloadBootstrapper{true};
  ASSERT_TRUE(trellis::apply_webview2_runtime_folder(config).ok());
  EXPECT_EQ(quorvane::platform::environment_variable(variable), "inherited");

  // Under the fixed mode the variable is overwritten with the runtime folder beside this test
  // executable.
  config.bundle_settings.windows_packaging.installer_mode = trellis::FixedRuntime{"runtime"};
  ASSERT_TRUE(trellis::apply_webview2_runtime_folder(config).ok());
  const auto exe = quorvane::platform::current_executable();
  ASSERT_TRUE(exe.has_value());
  EXPECT_EQ(quorvane::platform::environment_variable(variable), (exe->parent_path() / "runtime").string());
}

}  // namespace
