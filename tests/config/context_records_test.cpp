// The compiled-in configuration and main window hold exactly their values.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "config/app_context.hpp"
#include "config/origin.hpp"
#include "config/parts.hpp"

namespace {

using namespace trellis;

class ContextRecords : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { context_ = new AppContext(quorvane::build_app_context(quorvane::assemble_asset_table())); }
  static void TearDownTestSuite() {
    delete context_;
    context_ = nullptr;
  }
  static const ShellConfig& config() { return context_->config; }
  static const WindowSettings& main_window() { return config().app_settings.windows.front(); }
  static AppContext* context_;
};
AppContext* ContextRecords::context_ = nullptr;

std::string origin_href() { return Url::parse(quorvane::kServiceOrigin).value().href(); }

TEST_F(ContextRecords, HeadTextsAndAbsences) {
  EXPECT_FALSE(config().reference.has_value());
  EXPECT_EQ(config().product_name, "Quorvane");
  EXPECT_FALSE(config().alternate_name.has_value());
  EXPECT_EQ(config().version, "1.0.0");
  EXPECT_EQ(config().identifier, "com.quorvane.app");
  EXPECT_TRUE(config().plugin_settings.empty());
}

TEST_F(ContextRecords, OneMainWindowWithItsSevenValuesAndShellDefaults) {
  ASSERT_EQ(config().app_settings.windows.size(), 1u);
  const std::map<std::string_view, std::string> own = {
      {"url", "kind 0: " + origin_href()},
      {"title", "\"Quorvane\""},
      {"width", "1280.0"},
      {"height", "800.0"},
      {"minWidth", "900.0"},
      {"minHeight", "600.0"},
      {"center", "true"},
  };
  auto described = describe_window_options(main_window());
  auto defaults = describe_window_options(WindowSettings{});
  ASSERT_EQ(described.size(), 61u);
  ASSERT_EQ(defaults.size(), 61u);
  for (std::size_t i = 0; i < described.size(); ++i) {
    const auto& [key, value] = described[i];
    EXPECT_EQ(key, defaults[i].first);
    if (auto it = own.find(key); it != own.end()) {
      EXPECT_EQ(value, it->second) << key;
      EXPECT_NE(value, defaults[i].second) << key << " should differ from the shell's default";
    } else {
      EXPECT_EQ(value, defaults[i].second) << key << " should keep the shell's default";
    }
  }
}

TEST_F(ContextRecords, ShellDefaultsOfAWindow) {
  // The shell's own defaults, as a reader of the settings sees them.
  const std::map<std::string_view, std::string> expected = {
      {"label", "\"main\""},           {"create", "true"},          {"url", "kind 1: index.html"},
      {"userAgent", "absent"},         {"dragDropEnabled", "true"}, {"center", "false"},
      {"x", "absent"},                 {"y", "absent"},             {"width", "800.0"},
      {"height", "600.0"},             {"minWidth", "absent"},      {"maxWidth", "absent"},
      {"preventOverflow", "absent"},   {"resizable", "true"},       {"maximizable", "true"},
      {"minimizable", "true"},         {"closable", "true"},        {"fullscreen", "false"},
      {"focus", "true"},               {"focusable", "true"},       {"transparent", "false"},
      {"maximized", "false"},          {"visible", "true"},         {"decorations", "true"},
      {"alwaysOnTop", "false"},        {"skipTaskbar", "false"},    {"theme", "absent"},
      {"titleBarStyle", "0"},          {"shadow", "true"},          {"incognito", "false"},
      {"devtools", "absent"},          {"backgroundThrottling", "absent"},
      {"javascriptDisabled", "false"}, {"allowLinkPreview", "true"}, {"dataDirectory", "absent"},
      {"dataStoreIdentifier", "absent"}, {"scrollBarStyle", "0"},   {"generalAutofillEnabled", "true"},
  };
  std::map<std::string_view, std::string> described;
  for (auto& [key, value] : describe_window_options(WindowSettings{})) described.emplace(key, value);
  for (const auto& [key, value] : expected) EXPECT_EQ(described.at(key), value) << key;
  EXPECT_NE(WindowSettings{}.title, "Quorvane");
}

TEST_F(ContextRecords, StartAndDevelopmentAddressesAreEqual) {
  const Url* start = main_window().url.url();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(main_window().url.kind, WindowAddress::Kind::External);
  ASSERT_TRUE(config().build_settings.development_address.has_value());
  const Url& dev = *config().build_settings.development_address;
  EXPECT_EQ(*start, dev);
  EXPECT_EQ(start->path(), "/");
}

TEST_F(ContextRecords, TitleIsTheProductNameAndLabelMain) {
  EXPECT_EQ(main_window().title, *config().product_name);
  EXPECT_EQ(main_window().label, "main");
}

TEST_F(ContextRecords, BuildSettings) {
  const BuildSettings& b = config().build_settings;
  EXPECT_FALSE(b.command_setting.has_value());
  ASSERT_TRUE(b.front_end_source.has_value());
  ASSERT_EQ(b.front_end_source->index(), 1u) << "a folder, not an address";
  EXPECT_EQ(std::get<1>(*b.front_end_source), Path("../dist"));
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
  EXPECT_EQ(config().app_settings.app_flags, (std::array<bool, 3>{false, false, false}));
}

TEST_F(ContextRecords, BundleSettings) {
  const BundleSettings& b = config().bundle_settings;
  EXPECT_EQ(b.package_targets.index(), 0u) << "every package kind";
  EXPECT_EQ(b.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                               "icons/icon.icns", "icons/icon.ico"}));
  EXPECT_EQ(b.bundle_flags, (std::array<bool, 3>{true, false, false}));
  EXPECT_FALSE(b.publisher || b.homepage || b.resource_files || b.copyright || b.license || b.license_file ||
               b.category || b.file_associations || b.short_description || b.long_description ||
               b.external_binaries || b.main_binary_name);

  const WindowsBundleSettings& w = b.windows_packaging;
  ASSERT_EQ(w.installer_mode.index(), 1u);
  EXPECT_TRUE(std::get<DownloadBootstrapper>(w.installer_mode).silent);
  EXPECT_EQ(w.windows_flags, (std::array<bool, 2>{false, true}));
  EXPECT_FALSE(w.digest_algorithm || w.certificate_thumbprint || w.timestamp_url || w.icon_path || w.wix || w.nsis ||
               w.sign_command);

  EXPECT_EQ(b.linux_packaging, LinuxBundleSettings{});
  EXPECT_EQ(b.linux_packaging.rpm.release, "1");
  EXPECT_EQ(b.linux_packaging.rpm.epoch, 0u);
  EXPECT_EQ(b.macos_packaging.minimum_system_version, "10.13");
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
  EXPECT_EQ(context_->window_icon->width, 16u);
  EXPECT_EQ(context_->window_icon->height, 13u);
  EXPECT_NE(context_->assets, nullptr);
}

TEST(WindowAddress, FromTextByKind) {
  struct Case {
    const char* text;
    WindowAddress::Kind kind;
  };
  for (const Case& c : {Case{"https://example.org", WindowAddress::Kind::External},
                        Case{"http://127.0.0.1:8080/x", WindowAddress::Kind::External},
                        Case{"trellis://localhost/", WindowAddress::Kind::Custom},
                        Case{"mailto:someone@example.org", WindowAddress::Kind::Custom},
                        Case{"index.html", WindowAddress::Kind::App}, Case{"pages/a b.html", WindowAddress::Kind::App}}) {
    EXPECT_EQ(WindowAddress::from_text(c.text).kind, c.kind) << c.text;
  }
}

}  // namespace
