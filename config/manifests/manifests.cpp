/*
 * Assembles the map of eleven manifests: the "core" manifest, then one manifest built by
 * build_module_manifest for each module table, keyed by the table's key.
 */
#include "config/manifests/module_table.hpp"
#include "config/parts.hpp"

namespace quorvane {

trellis::ManifestMap build_manifests() {
  using namespace manifests;
  trellis::ManifestMap map;
  map.insert("core", build_core_manifest());
  // In key order: "core:app" to "core:window", then "log".
  for (ModuleTable (*table)() noexcept : {app_table, event_table, image_table, menu_table, path_table, resources_table,
                                          tray_table, webview_table, window_table, log_table}) {
    // Each table only views static arrays, so it is copied by value.
    const ModuleTable module = table();
    map.insert(std::string(module.key), build_module_manifest(module));
  }
  return map;
}

}  // namespace quorvane
