// The compiled-in configuration and main window hold exactly their values.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/app_context.hpp"
#include "config/origin.hpp"
#include "config/parts.hpp"
#include "tests/support/window_address_from_text.hpp"
#include "tests/support/window_options.hpp"

namespace {

using namespace trellis;

// Builds the context once for the whole suite; every test only reads it.
class ContextRecords : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Held on the heap through a raw pointer so that the context lives from suite set-up to suite
    // tear-down.
    context_ = new AppContext(quorvane::build_app_context(quorvane::assemble_asset_table()));
  }
  static void TearDownTestSuite() {
    delete context_;
    context_ = nullptr;
  }
  static const ShellConfig& config() { return context_->config; }
  static const WindowSettings& main_window() { return config().app_settings.windows.front(); }
  static AppContext* context_;
};
AppContext* ContextRecords::context_ = nullptr;

// The expected start address in its normalised form, as Url::parse writes it back out.
std::string origin_href() { return Url::parse(quorvane::kServiceOrigin).value().href(); }

TEST_F(ContextRecords, HeadTextsAndAbsences) {
  EXPECT_FALSE(config().reference.has_value());
  EXPECT_EQ(config().product_name, "Quorvane");
  EXPECT_FALSE(config().alternate_name.has_value());
  EXPECT_EQ(config().version, "1.0.0");
  EXPECT_EQ(config().identifier, "com.quorvane.app");
  // No plugin carries settings of its own.
  EXPECT_TRUE(config().plugin_settings.empty());
}

// Every option of a window: its key, the main window's value and the shell's
// default, in declaration order. The title's default is the shell's own
// generic text (nullptr here): only that it is not the product name counts.
struct WindowOption {
  std::string_view key;
  std::string main_value;
  const char* default_value;
};

// The values are the texts describe_window_options writes: quoted strings, "absent" for an unset
// optional, and a kind number before an address. The main window departs from the defaults only in
// url, center, width, height, minWidth, minHeight and title.
std::vector<WindowOption> window_options() {
  return {
      {"label", "\"main\"", "\"main\""},
      {"create", "true", "true"},
      {"url", "kind 0: " + origin_href(), "kind 1: index.html"},
      {"userAgent", "absent", "absent"},
      {"dragDropEnabled", "true", "true"},
      {"center", "true", "false"},
      {"x", "absent", "absent"},
      {"y", "absent", "absent"},
      {"width", "1280.0", "800.0"},
      {"height", "800.0", "600.0"},
      {"minWidth", "900.0", "absent"},
      {"minHeight", "600.0", "absent"},
      {"maxWidth", "absent", "absent"},
      {"maxHeight", "absent", "absent"},
      {"preventOverflow", "absent", "absent"},
      {"resizable", "true", "true"},
      {"maximizable", "true", "true"},
      {"minimizable", "true", "true"},
      {"closable", "true", "true"},
      {"title", "\"Quorvane\"", nullptr},
      {"fullscreen", "false", "false"},
      {"focus", "true", "true"},
      {"focusable", "true", "true"},
      {"transparent", "false", "false"},
      {"maximized", "false", "false"},
      {"visible", "true", "true"},
      {"decorations", "true", "true"},
      {"alwaysOnBottom", "false", "false"},
      {"alwaysOnTop", "false", "false"},
      {"visibleOnAllWorkspaces", "false", "false"},
      {"contentProtected", "false", "false"},
      {"skipTaskbar", "false", "false"},
      {"windowClassname", "absent", "absent"},
      {"theme", "absent", "absent"},
      {"titleBarStyle", "0", "0"},
      {"trafficLightPosition", "absent", "absent"},
      {"hiddenTitle", "false", "false"},
      {"acceptFirstMouse", "false", "false"},
      {"tabbingIdentifier", "absent", "absent"},
      {"additionalBrowserArgs", "absent", "absent"},
      {"shadow", "true", "true"},
      {"windowEffects", "absent", "absent"},
      {"incognito", "false", "false"},
      {"parent", "absent", "absent"},
      {"proxyUrl", "absent", "absent"},
      {"zoomHotkeysEnabled", "false", "false"},
      {"browserExtensionsEnabled", "false", "false"},
      {"useHttpsScheme", "false", "false"},
      {"devtools", "absent", "absent"},
      {"backgroundColor", "absent", "absent"},
      {"backgroundThrottling", "absent", "absent"},
      {"javascriptDisabled", "false", "false"},
      {"allowLinkPreview", "true", "true"},
      {"disableInputAccessoryView", "false", "false"},
      {"dataDirectory", "absent", "absent"},
      {"dataStoreIdentifier", "absent", "absent"},
      {"scrollBarStyle", "0", "0"},
      {"activityName", "absent", "absent"},
      {"createdByActivityName", "absent", "absent"},
      {"requestedBySceneIdentifier", "absent", "absent"},
      {"generalAutofillEnabled", "true", "true"},
  };
}

TEST_F(ContextRecords, EveryWindowOptionOfTheMainWindowAndOfTheShellDefault) {
  ASSERT_EQ(config().app_settings.windows.size(), 1u);
  const std::vector<WindowOption> expected = window_options();
  const auto main = trellis::testing::describe_window_options(main_window());
  const auto defaults = trellis::testing::describe_window_options(WindowSettings{});
  // 61 pins the option count, so adding or removing an option in the describer fails here before
  // the per-option checks run.
  ASSERT_EQ(expected.size(), 61u);
  ASSERT_EQ(main.size(), expected.size());
  ASSERT_EQ(defaults.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const WindowOption& option = expected[i];
    // Keys are checked by position, so the describer must keep declaration order for both windows.
    EXPECT_EQ(main[i].first, option.key) << "option " << i + 1;
    EXPECT_EQ(defaults[i].first, option.key) << "option " << i + 1;
    EXPECT_EQ(main[i].second, option.main_value) << option.key;
    if (option.default_value != nullptr) {
      EXPECT_EQ(defaults[i].second, option.default_value) << option.key;
    } else {
      EXPECT_NE(defaults[i].second, option.main_value) << option.key;
    }
  }
}

TEST_F(ContextRecords, StartAndDevelopmentAddressesAreEqual) {
  // url() returns null unless the address holds a URL; the kind check below confirms that the
  // address is external.
  const Url* start = main_window().url.url();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(main_window().url.kind, WindowAddress::Kind::External);
  ASSERT_TRUE(config().build_settings.development_address.has_value());
  const Url& dev = *config().build_settings.development_address;
  // The start and development addresses must be equal URLs, rooted at "/".
  EXPECT_EQ(*start, dev);
  EXPECT_EQ(start->path(), "/");
}

TEST_F(ContextRecords, TitleIsTheProductNameAndLabelMain) {
  // The title equals the value held in the optional product name.
  EXPECT_EQ(main_window().title, *config().product_name);
  EXPECT_EQ(main_window().label, "main");
}

TEST_F(ContextRecords, BuildSettings) {
  const BuildSettings& b = config().build_settings;
  EXPECT_FALSE(b.command_setting.has_value());
  ASSERT_TRUE(b.front_end_source.has_value());
  ASSERT_TRUE(std::holds_alternative<Path>(*b.front_end_source)) << "a folder, not an address";
  EXPECT_EQ(std::get<Path>(*b.front_end_source), Path("../dist"));
  // Every optional build command is unset.
  for (const auto& command : b.build_commands) EXPECT_FALSE(command.has_value());
  EXPECT_FALSE(b.option_list.has_value());
  EXPECT_FALSE(b.build_flag);
  EXPECT_TRUE(b.extra_folders.empty());
}

TEST_F(ContextRecords, SecuritySettingsHoldNothing) {
  const SecuritySettings& s = config().app_settings.security;
  EXPECT_FALSE(s.content_policy.has_value());
  EXPECT_FALSE(s.alternate_content_policy.has_value());
  EXPECT_FALSE(s.freeze_prototype);
  EXPECT_EQ(s.asset_policy_option, AssetPolicyOption(false));
  EXPECT_TRUE(s.local_file_scope.paths.empty());
  EXPECT_FALSE(s.local_file_scope.require_literal_leading_dot);
  EXPECT_EQ(s.page_pattern.index(), 0u);
  EXPECT_TRUE(s.inline_grants.empty());
  EXPECT_FALSE(s.header_settings.has_value());
  EXPECT_FALSE(config().app_settings.tray_icon.has_value());
  EXPECT_FALSE(config().app_settings.macos_private_api);
  EXPECT_FALSE(config().app_settings.global_page_api);
  EXPECT_FALSE(config().app_settings.windows_share_web_context);
}

TEST_F(ContextRecords, BundleSettings) {
  const BundleSettings& b = config().bundle_settings;
  EXPECT_EQ(b.package_targets.index(), 0u) << "every package kind";
  EXPECT_EQ(b.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                               "icons/icon.icns", "icons/icon.ico"}));
  EXPECT_TRUE(b.active);
  EXPECT_FALSE(b.create_updater_artifacts);
  EXPECT_FALSE(b.use_local_tools);
  // Each optional is tested through its bool conversion, so any one that is set fails this single
  // check.
  EXPECT_FALSE(b.publisher || b.homepage || b.resource_files || b.copyright || b.license || b.license_file ||
               b.category || b.file_associations || b.short_description || b.long_description || b.external_binaries ||
               b.main_binary_name);

  const WindowsBundleSettings& w = b.windows_packaging;
  // Index 1 selects the DownloadBootstrapper alternative, which std::get then reads; a wrong index
  // fails the assert before get could throw.
  ASSERT_EQ(w.installer_mode.index(), 1u);
  EXPECT_TRUE(std::get<DownloadBootstrapper>(w.installer_mode).silent);
  EXPECT_FALSE(w.timestamp_through_tsp);
  EXPECT_TRUE(w.allow_downgrades);
  EXPECT_FALSE(w.digest_algorithm || w.certificate_thumbprint || w.timestamp_url || w.icon_path || w.wix || w.nsis ||
               w.sign_command);

  // Linux packaging equals a default-constructed record, so the rpm values below are its defaults.
  EXPECT_EQ(b.linux_packaging, LinuxBundleSettings{});
  EXPECT_EQ(b.linux_packaging.rpm.release, "1");
  EXPECT_EQ(b.linux_packaging.rpm.epoch, 0u);
  EXPECT_EQ(b.macos_packaging.minimum_system_version, "10.13");
  // Size32 and Position32 compare as whole values; the extra parentheses keep their commas out of
  // the macro arguments.
  EXPECT_EQ(b.macos_packaging.dmg.window_size, (Size32{660, 400}));
  EXPECT_EQ(b.macos_packaging.dmg.app_position, (Position32{180, 170}));
  EXPECT_EQ(b.macos_packaging.dmg.applications_folder_position, (Position32{480, 170}));
  EXPECT_TRUE(b.macos_packaging.hardened_runtime);
  EXPECT_EQ(b.ios_packaging.minimum_system_version, "14.0");
  EXPECT_EQ(b.android_packaging.min_sdk_version, 24u);
  EXPECT_FALSE(b.android_packaging.auto_increment_version_code);
}

TEST_F(ContextRecords, ContextSlots) {
  EXPECT_FALSE(context_->app_icon.has_value());
  EXPECT_FALSE(context_->global_scripts.has_value());
  ASSERT_TRUE(context_->window_icon.has_value());
  // The window icon holds a 16 by 13 image.
  EXPECT_EQ(context_->window_icon->width, 16u);
  EXPECT_EQ(context_->window_icon->height, 13u);
  EXPECT_NE(context_->assets, nullptr);
}

// As these cases show, window_address_from_text sorts text into three kinds: http and https URLs
// are External, other schemes are Custom, and text with no scheme is App.
TEST(WindowAddress, FromTextByKind) {
  struct Case {
    const char* text;
    WindowAddress::Kind kind;
  };
  for (const Case& c :
       {Case{"https://example.org", WindowAddress::Kind::External},
        Case{"http://127.0.0.1:8080/x", WindowAddress::Kind::External},
        Case{"trellis://localhost/", WindowAddress::Kind::Custom},
        Case{"mailto:someone@example.org", WindowAddress::Kind::Custom}, Case{"index.html", WindowAddress::Kind::App},
        Case{"pages/a b.html", WindowAddress::Kind::App}}) {
    EXPECT_EQ(trellis::testing::window_address_from_text(c.text).kind, c.kind) << c.text;
  }
}

}  // namespace
