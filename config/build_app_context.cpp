/*
 * Builds the application context from compiled-in constants. shell_config assembles the main
 * window, the build and the bundle settings around one origin text. build_app_context_from joins
 * that config with the package details, the window icon, the authority and the asset table.
 * build_app_context supplies kServiceOrigin, and the detail entry lets any other origin be fed
 * through the same pass.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "config/app_context.hpp"
#include "config/origin.hpp"
#include "config/parts.hpp"
#include "platform/panic.hpp"

namespace quorvane {
namespace detail {
namespace {

using namespace trellis;

// The main window: the service origin, titled with the product name, its
// size and minimum size, centred; all else at the shell's defaults.
WindowSettings main_window(std::string_view origin_text) {
  WindowSettings main;
  main.label = "main";
  // Parsed through unwrap, so an origin that does not parse panics here, before the build settings
  // parse the same text again at 133.
  main.url = WindowAddress::external(quorvane::platform::unwrap(Url::parse(origin_text)));
  main.title = std::string(kProductName);
  main.width = 1280.0;
  main.height = 800.0;
  main.min_width = 900.0;
  main.min_height = 600.0;
  main.center = true;
  return main;
}

ShellConfig shell_config(std::string_view origin_text) {
  AppSettings app;
  app.windows.reserve(1);
  app.windows.push_back(main_window(origin_text));

  BuildSettings build;
  build.development_address = quorvane::platform::unwrap(Url::parse(origin_text));
  build.front_end_source = FrontEndSource(std::in_place_type<Path>, "../dist");

  BundleSettings bundle;
  bundle.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};
  bundle.windows_packaging.installer_mode = DownloadBootstrapper{.silent = true};

  return ShellConfig{
      .reference = std::nullopt,
      .product_name = std::string(kProductName),
      .alternate_name = std::nullopt,
      .version = std::string(kVersionText),
      .identifier = std::string(kIdentifier),
      .app_settings = std::move(app),
      .build_settings = std::move(build),
      .bundle_settings = std::move(bundle),
      .plugin_settings = {},
  };
}

}  // namespace

// Members of a braced initializer are evaluated in order, so the origin is parsed before the
// version and a bad origin panics first.
AppContext build_app_context_from(AssetTable assets, std::string_view origin_text) {
  return AppContext{
      .config = shell_config(origin_text),
      .package_details = build_package_details(kVersionText),
      .app_icon = std::nullopt,
      .window_icon = default_window_icon(),
      .authority = build_authority(),
      .assets = std::make_unique<AssetTable>(std::move(assets)),
      .global_scripts = std::nullopt,
  };
}

}  // namespace detail

trellis::AppContext build_app_context(trellis::AssetTable assets) {
  return detail::build_app_context_from(std::move(assets), kServiceOrigin);
}

// Adds nothing to build_app_context, so the context thread and direct callers get the same
// context.
trellis::AppContext context_thread_entry(trellis::AssetTable assets) { return build_app_context(std::move(assets)); }

}  // namespace quorvane
