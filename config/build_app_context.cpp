#include <filesystem>
#include <memory>
#include <string>

#include "config/app_context.hpp"
#include "config/origin.hpp"
#include "config/parts.hpp"
#include "platform/panic.hpp"

namespace quorvane {
namespace detail {

using namespace trellis;

AppContext build_app_context_from(AssetTable assets, std::string_view origin_text) {
  // 1. The configuration's head texts.
  std::string product_name(kProductName);
  std::string version(kVersionText);
  std::string identifier(kIdentifier);

  // 2. The window list, and the main window's label.
  std::vector<WindowSettings> windows;
  windows.reserve(1);
  WindowSettings& main = windows.emplace_back();
  main.label = "main";

  // 3. The start address: the service origin, parsed.
  main.url = WindowAddress::external(platform::unwrap(Url::parse(origin_text)));

  // 4. The rest of the main window's settings; the title is its own copy.
  main.title = std::string(kProductName);
  main.width = 1280.0;
  main.height = 800.0;
  main.min_width = 900.0;
  main.min_height = 600.0;
  main.center = true;

  // 5. The development address: the same text parsed a second time.
  BuildSettings build;
  build.development_address = platform::unwrap(Url::parse(origin_text));

  // 6. The front-end folder.
  build.front_end_source = FrontEndSource(std::in_place_index<1>, Path("../dist"));

  // 7. The bundle settings.
  BundleSettings bundle;
  bundle.icons.reserve(5);
  for (std::string_view icon : {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                                "icons/icon.ico"}) {
    bundle.icons.emplace_back(icon);
  }
  bundle.windows_packaging.installer_mode = DownloadBootstrapper{true};

  // 8. Plug-in settings: none. The configuration is complete.
  ShellConfig config{
      .reference = std::nullopt,
      .product_name = std::move(product_name),
      .alternate_name = std::nullopt,
      .version = std::move(version),
      .identifier = std::move(identifier),
      .app_settings = AppSettings{.windows = std::move(windows), .security = {}, .tray_icon = {}, .app_flags = {}},
      .build_settings = std::move(build),
      .bundle_settings = std::move(bundle),
      .plugin_settings = {},
  };

  // 9. The asset table, in a box of its own.
  std::unique_ptr<AssetProvider> boxed_assets = std::make_unique<AssetTable>(assets);

  // 10. The package details, the version parsed from its own copy.
  std::string version_text(kVersionText);
  PackageDetails package_details = build_package_details(version_text);

  // 11. The permission manifests.
  ManifestMap manifests = build_manifests();

  // 12, 13. The access table.
  CommandAccessTable table = build_access_table();

  // 14. The authority takes both over.
  CommandAuthority authority(std::move(manifests), std::move(table));

  // 15. The context, in field order. `version_text` goes when we return.
  return AppContext{
      .config = std::move(config),
      .package_details = std::move(package_details),
      .app_icon = std::nullopt,
      .window_icon = default_window_icon(),
      .authority = std::move(authority),
      .assets = std::move(boxed_assets),
      .global_scripts = std::nullopt,
  };
}

}  // namespace detail

trellis::AppContext build_app_context(trellis::AssetTable assets) {
  return detail::build_app_context_from(assets, kServiceOrigin);
}

trellis::AppContext context_thread_entry(trellis::AssetTable assets) { return build_app_context(assets); }

}  // namespace quorvane
