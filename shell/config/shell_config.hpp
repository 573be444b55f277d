/*
 * Holds one application's configuration as plain value records nested under ShellConfig: app
 * settings (windows, security, tray icon), build settings, per-platform bundle settings, and raw
 * JSON for plugins. Every record defaults operator==, so two configurations compare member by
 * member down to the leaves, including which variant alternative is held and whether an optional
 * is set. Member initializers give the values a default-constructed record starts with. The empty
 * structs exist only as variant alternatives, and any two of one such type compare equal.
 */
#pragma once
// The shell's configuration of one application, with every sub-record.
// Absent values are empty optionals; enumeration kinds are variant indices.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/config/window_settings.hpp"
#include "shell/text/url.hpp"

namespace trellis {

using Path = std::filesystem::path;
using PathMap = std::map<Path, Path>;

// --- security -------------------------------------------------------------

// One policy text, or directives mapped to their sources.
using ContentPolicy = std::variant<std::string, std::map<std::string, std::vector<std::string>>>;
// Kind 0: on/off; kind 1: a list of texts.
using AssetPolicyOption = std::variant<bool, std::vector<std::string>>;

struct LocalFileScope {
  std::vector<std::string> paths;  // the list form of the scope
  bool require_literal_leading_dot = false;
  friend bool operator==(const LocalFileScope&, const LocalFileScope&) = default;
};

// Carries no data, so PagePattern equality rests only on the alternative held and, for isolation,
// on the folder.
struct PlainPagePattern {
  friend bool operator==(PlainPagePattern, PlainPagePattern) = default;
};
struct IsolationPagePattern {
  Path folder;
  friend bool operator==(const IsolationPagePattern&, const IsolationPagePattern&) = default;
};
using PagePattern = std::variant<PlainPagePattern, IsolationPagePattern>;

// Vectors compare element by element in order, so the same windows or permissions in another order
// make an unequal record.
struct GrantRecord {
  std::string identifier;
  std::vector<std::string> windows;
  std::vector<std::string> permissions;
  friend bool operator==(const GrantRecord&, const GrantRecord&) = default;
};

// A std::map, so names are unique and kept sorted, and lookups and ordering are case sensitive.
struct HeaderSettings {
  std::map<std::string, std::string> headers;
  friend bool operator==(const HeaderSettings&, const HeaderSettings&) = default;
};

struct SecuritySettings {
  // A policy given as one text and one given as a map are different alternatives and never compare
  // equal.
  std::optional<ContentPolicy> content_policy;
  std::optional<ContentPolicy> alternate_content_policy;
  bool freeze_prototype = false;
  // Starts as the bool alternative, false.
  AssetPolicyOption asset_policy_option = false;
  LocalFileScope local_file_scope;
  // Starts as the plain alternative, index 0.
  PagePattern page_pattern = PlainPagePattern{};
  std::vector<GrantRecord> inline_grants;
  // An empty optional and an empty header map are different values and compare unequal.
  std::optional<HeaderSettings> header_settings;
  friend bool operator==(const SecuritySettings&, const SecuritySettings&) = default;
};

struct TrayIconSettings {
  std::optional<std::string> id;
  // Not optional: a tray record always carries a path, set or not.
  Path icon_path;
  friend bool operator==(const TrayIconSettings&, const TrayIconSettings&) = default;
};

struct AppSettings {
  // Order counts for equality, as with every vector here.
  std::vector<WindowSettings> windows;
  SecuritySettings security;
  std::optional<TrayIconSettings> tray_icon;
  bool macos_private_api = false;
  bool global_page_api = false;            // the page API as a global object
  bool windows_share_web_context = false;  // several windows on one web context
  friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// --- build ----------------------------------------------------------------

struct ScriptCommand {
  std::string script;
  std::optional<std::string> cwd;
  // An empty optional and an empty list are distinct states.
  std::optional<std::vector<std::string>> args;
  friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};
using CommandSetting = std::variant<std::string, ScriptCommand>;

// Like ScriptCommand without arguments.
struct HookCommand {
  std::string script;
  std::optional<std::string> cwd;
  friend bool operator==(const HookCommand&, const HookCommand&) = default;
};
using BuildCommand = std::variant<std::string, HookCommand>;

// Kind 0: an address; kind 1: a folder; kind 2: a list of files.
using FrontEndSource = std::variant<Url, Path, std::vector<Path>>;

struct BuildSettings {
  std::optional<CommandSetting> command_setting;
  std::optional<Url> development_address;
  // The variant index picks among the three kinds its alias lists.
  std::optional<FrontEndSource> front_end_source;
  // Before development, before packaging, before bundling.
  std::array<std::optional<BuildCommand>, 3> build_commands;
  std::optional<std::vector<std::string>> option_list;
  bool build_flag = false;
  std::vector<Path> extra_folders;
  friend bool operator==(const BuildSettings&, const BuildSettings&) = default;
};

// --- bundle ---------------------------------------------------------------

enum class PackageKind : std::uint8_t { App, AppImage, Deb, Rpm, Dmg, Nsis, Msi };
// The default package target. As an alternative it compares unequal to a vector holding all seven
// PackageKind values.
struct AllPackageKinds {
  friend bool operator==(AllPackageKinds, AllPackageKinds) = default;
};
using PackageTargets = std::variant<AllPackageKinds, std::vector<PackageKind>, PackageKind>;
using ResourceFiles = std::variant<std::vector<std::string>, std::map<std::string, std::string>>;

struct FileAssociation {
  std::vector<std::string> extensions;
  std::optional<std::string> name;
  friend bool operator==(const FileAssociation&, const FileAssociation&) = default;
};

// The WebView2 installer mode; only the fixed-runtime kind carries a folder.
struct SkipInstall {
  friend bool operator==(SkipInstall, SkipInstall) = default;
};
struct DownloadBootstrapper {
  // True unless set, and the only thing that tells two bootstrapper modes apart.
  bool silent = true;
  friend bool operator==(DownloadBootstrapper, DownloadBootstrapper) = default;
};
struct EmbedBootstrapper {
  friend bool operator==(EmbedBootstrapper, EmbedBootstrapper) = default;
};
struct OfflineInstaller {
  friend bool operator==(OfflineInstaller, OfflineInstaller) = default;
};
struct FixedRuntime {
  // The only installer mode with data of its own.
  Path path;
  friend bool operator==(const FixedRuntime&, const FixedRuntime&) = default;
};
using InstallerMode =
    std::variant<SkipInstall, DownloadBootstrapper, EmbedBootstrapper, OfflineInstaller, FixedRuntime>;

struct WixSettings {
  std::optional<std::string> language;
  friend bool operator==(const WixSettings&, const WixSettings&) = default;
};
struct NsisSettings {
  std::optional<std::string> template_path;
  friend bool operator==(const NsisSettings&, const NsisSettings&) = default;
};
struct SignCommand {
  std::string command;
  std::vector<std::string> args;
  friend bool operator==(const SignCommand&, const SignCommand&) = default;
};

struct WindowsBundleSettings {
  std::optional<std::string> digest_algorithm;
  std::optional<std::string> certificate_thumbprint;
  std::optional<std::string> timestamp_url;
  // Starts at index 1, the bootstrapper, with silent true.
  InstallerMode installer_mode = DownloadBootstrapper{};
  std::optional<Path> icon_path;
  std::optional<WixSettings> wix;
  std::optional<NsisSettings> nsis;
  std::optional<SignCommand> sign_command;
  bool timestamp_through_tsp = false;
  bool allow_downgrades = true;
  friend bool operator==(const WindowsBundleSettings&, const WindowsBundleSettings&) = default;
};

struct AppImageSettings {
  PathMap files;
  bool bundle_media_framework = false;
  friend bool operator==(const AppImageSettings&, const AppImageSettings&) = default;
};
struct DebSettings {
  PathMap files;
  std::optional<std::vector<std::string>> depends;
  friend bool operator==(const DebSettings&, const DebSettings&) = default;
};
struct RpmSettings {
  // A string starting at "1", while epoch is a number starting at 0.
  std::string release{"1"};
  std::uint32_t epoch = 0;
  PathMap files;
  std::optional<std::vector<std::string>> depends;
  friend bool operator==(const RpmSettings&, const RpmSettings&) = default;
};
struct LinuxBundleSettings {
  AppImageSettings appimage;
  DebSettings deb;
  RpmSettings rpm;
  friend bool operator==(const LinuxBundleSettings&, const LinuxBundleSettings&) = default;
};

// Unsigned, so neither size nor position can be negative.
struct Size32 {
  std::uint32_t width = 0, height = 0;
  friend bool operator==(Size32, Size32) = default;
};
struct Position32 {
  std::uint32_t x = 0, y = 0;
  friend bool operator==(Position32, Position32) = default;
};
struct DmgSettings {
  std::optional<Path> background;
  // Defaults: a 660 by 400 window, the app at (180, 170) and the applications folder at (480,
  // 170), one row with the two 300 apart.
  Size32 window_size{660, 400};
  Position32 app_position{180, 170};
  Position32 applications_folder_position{480, 170};
  friend bool operator==(const DmgSettings&, const DmgSettings&) = default;
};
struct MacosBundleSettings {
  std::optional<std::vector<std::string>> frameworks;
  PathMap files;
  // Set to 10.13 by default; resetting it leaves an empty optional, unlike the iOS version below,
  // which is a plain string and is always present.
  std::optional<std::string> minimum_system_version{"10.13"};
  bool hardened_runtime = true;
  DmgSettings dmg;
  std::optional<std::string> signing_identity;
  friend bool operator==(const MacosBundleSettings&, const MacosBundleSettings&) = default;
};
struct IosBundleSettings {
  std::optional<std::string> development_team;
  std::string minimum_system_version{"14.0"};
  friend bool operator==(const IosBundleSettings&, const IosBundleSettings&) = default;
};
struct AndroidBundleSettings {
  // Starts at 24.
  std::uint32_t min_sdk_version = 24;
  std::optional<std::string> version_code;
  bool auto_increment_version_code = false;
  friend bool operator==(const AndroidBundleSettings&, const AndroidBundleSettings&) = default;
};

struct BundleSettings {
  // Starts as the all-kinds alternative.
  PackageTargets package_targets = AllPackageKinds{};
  std::optional<std::string> publisher;
  std::optional<std::string> homepage;
  std::vector<std::string> icons;
  std::optional<ResourceFiles> resource_files;
  std::optional<std::string> copyright;
  std::optional<std::string> license;
  std::optional<Path> license_file;
  std::optional<std::string> category;
  std::optional<std::vector<FileAssociation>> file_associations;
  std::optional<std::string> short_description;
  std::optional<std::string> long_description;
  std::optional<std::vector<std::string>> external_binaries;
  WindowsBundleSettings windows_packaging;
  LinuxBundleSettings linux_packaging;
  MacosBundleSettings macos_packaging;
  IosBundleSettings ios_packaging;
  AndroidBundleSettings android_packaging;
  std::optional<std::string> main_binary_name;
  // True by default, while the two flags after it start false.
  bool active = true;
  bool create_updater_artifacts = false;
  bool use_local_tools = false;
  friend bool operator==(const BundleSettings&, const BundleSettings&) = default;
};

// --- the whole record -----------------------------------------------------

struct ShellConfig {
  std::optional<std::string> reference;
  std::optional<std::string> product_name;
  std::optional<std::string> alternate_name;
  std::optional<std::string> version;
  // A plain string, not optional. PathResolver joins it under the roaming folder, so changing it
  // moves the app-data folder.
  std::string identifier;
  AppSettings app_settings;
  BuildSettings build_settings;
  BundleSettings bundle_settings;
  // Values stay raw JSON, keyed by text, and compare with nlohmann::json equality.
  std::map<std::string, nlohmann::json> plugin_settings;
  friend bool operator==(const ShellConfig&, const ShellConfig&) = default;
};

}  // namespace trellis
