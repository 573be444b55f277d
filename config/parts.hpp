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
trellis::PackageDetails build_package_details(std::string_view version_text);

// The default window icon, referring to constant pixels.
trellis::WindowIcon default_window_icon() noexcept;

// The eleven permission manifests, keyed and ordered.
trellis::ManifestMap build_manifests();

// The access table: every command the "core" manifest's default group reaches
// in `manifests`, granted to the window "main" for local pages.
trellis::CommandAccessTable build_access_table(const trellis::ManifestMap& manifests);

// The authority the access gate consults: the manifests and the access table
// they resolve to, both handed over whole.
trellis::CommandAuthority build_authority();

}  // namespace quorvane
