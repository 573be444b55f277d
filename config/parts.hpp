#pragma once
// The pieces of the context, each built from its own constants.
#include "shell/acl/authority.hpp"
#include "shell/acl/manifest.hpp"
#include "shell/assets/asset_table.hpp"
#include "shell/package_details.hpp"
#include "shell/window_icon.hpp"

namespace quorvane {

// The product's names.
inline constexpr std::string_view kProductName = "Quorvane";
inline constexpr std::string_view kVersionText = "1.0.0";
inline constexpr std::string_view kIdentifier = "com.quorvane.app";

// The table of embedded assets, over static data.
trellis::AssetTable assemble_asset_table() noexcept;

// The package details: the name copied, the version parsed from `version_text`.
trellis::PackageDetails build_package_details(const std::string& version_text);

// The default window icon, referring to constant pixels.
trellis::WindowIcon default_window_icon() noexcept;

// The eleven permission manifests, keyed and ordered.
trellis::ManifestMap build_manifests();

// The access table the manifests' default groups resolve to.
trellis::CommandAccessTable build_access_table();

}  // namespace quorvane
