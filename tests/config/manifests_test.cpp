/*
 * Checks the permission manifests compiled into the program and the default grants resolved from
 * them. One manifest map is built on first use and shared by every test, and manifest_at looks up
 * a key and ends the run on a miss. A parameterised suite checks each module manifest against a
 * table of entry counts, boundary identifiers and default-group members. Standalone tests cover
 * the map's key order, what each default group leaves out, the core manifest's group of groups,
 * the total counts, absent optional parts, exact identifier lookup and the keys
 * resolve_default_grants yields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "config/manifests/resolve_grants.hpp"
#include "config/parts.hpp"

namespace {

using trellis::ManifestMap;
using trellis::PermissionEntry;
using trellis::PermissionManifest;

// Built once and shared; tests only read it, so the order in which tests run does not matter.
const ManifestMap& manifests() {
  static const ManifestMap map = quorvane::build_manifests();
  return map;
}

// The manifest under `key`; the test stops when there is none.
const PermissionManifest& manifest_at(std::string_view key) {
  // find returns null for a missing key.
  const PermissionManifest* found = manifests().find(key);
  if (found == nullptr) {
    ADD_FAILURE() << "no manifest " << key;
    // A reference cannot be null, so a miss records the failure and ends the whole test run
    // instead of returning.
    std::abort();
  }
  return *found;
}

// Identifiers in the permission map's iteration order, which the tests below require to be byte
// order.
std::vector<std::string> identifiers(const PermissionManifest& manifest) {
  std::vector<std::string> ids;
  for (const auto& [key, entry] : manifest.permissions) ids.push_back(key);
  return ids;
}

TEST(ManifestMapTest, HoldsElevenKeysInByteOrder) {
  std::vector<std::string> keys;
  for (const auto& [key, manifest] : manifests()) keys.push_back(key);
  // Byte order puts "core" before "core:app", since a prefix sorts first, and puts "log" after
  // every "core:" key.
  EXPECT_EQ(keys, (std::vector<std::string>{"core", "core:app", "core:event", "core:image", "core:menu", "core:path",
                                            "core:resources", "core:tray", "core:webview", "core:window", "log"}));
}

// What each manifest must hold: its entry count, the entries at both ends and
// on both sides of the turn from "allow-" to "deny-", and its default group.
struct ManifestCase {
  std::string_view key;
  std::size_t entries;
  // first and last are the map's two ends; last_allow and first_deny sit on either side of the
  // midpoint, since each manifest holds one allow entry and one deny entry per command.
  std::string_view first, last_allow, first_deny, last;
  // Expected members in the group's stored order, which is not byte order.
  std::vector<std::string> default_members;
};

void PrintTo(const ManifestCase& c, std::ostream* os) { *os << c.key; }

// Entry counts are twice the command counts: for core:window, 28 granted plus 50 left-out commands
// give 78 commands and 156 entries.
const std::vector<ManifestCase>& manifest_cases() {
  static const std::vector<ManifestCase> cases = {
      {"core:app",
       30,
       "allow-app-hide",
       "allow-version",
       "deny-app-hide",
       "deny-version",
       {"allow-version", "allow-name", "allow-trellis-version", "allow-identifier", "allow-bundle-type",
        "allow-register-listener", "allow-remove-listener", "allow-supports-multiple-windows"}},
      {"core:event",
       8,
       "allow-emit",
       "allow-unlisten",
       "deny-emit",
       "deny-unlisten",
       {"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"}},
      {"core:image",
       10,
       "allow-from-bytes",
       "allow-size",
       "deny-from-bytes",
       "deny-size",
       {"allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba", "allow-size"}},
      {"core:menu",
       44,
       "allow-append",
       "allow-text",
       "deny-append",
       "deny-text",
       {"allow-new",
        "allow-append",
        "allow-prepend",
        "allow-insert",
        "allow-remove",
        "allow-remove-at",
        "allow-items",
        "allow-get",
        "allow-popup",
        "allow-create-default",
        "allow-set-as-app-menu",
        "allow-set-as-window-menu",
        "allow-text",
        "allow-set-text",
        "allow-is-enabled",
        "allow-set-enabled",
        "allow-set-accelerator",
        "allow-set-as-windows-menu-for-nsapp",
        "allow-set-as-help-menu-for-nsapp",
        "allow-is-checked",
        "allow-set-checked",
        "allow-set-icon"}},
      {"core:path",
       16,
       "allow-basename",
       "allow-resolve-directory",
       "deny-basename",
       "deny-resolve-directory",
       {"allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join", "allow-dirname", "allow-extname",
        "allow-basename", "allow-is-absolute"}},
      {"core:resources", 2, "allow-close", "allow-close", "deny-close", "deny-close", {"allow-close"}},
      {"core:tray",
       24,
       "allow-get-by-id",
       "allow-set-visible",
       "deny-get-by-id",
       "deny-set-visible",
       {"allow-new", "allow-get-by-id", "allow-remove-by-id", "allow-set-icon", "allow-set-menu", "allow-set-tooltip",
        "allow-set-title", "allow-set-visible", "allow-set-temp-dir-path", "allow-set-icon-as-template",
        "allow-set-icon-with-as-template", "allow-set-show-menu-on-left-click"}},
      {"core:webview",
       36,
       "allow-clear-all-browsing-data",
       "allow-webview-size",
       "deny-clear-all-browsing-data",
       "deny-webview-size",
       {"allow-get-all-webviews", "allow-webview-position", "allow-webview-size", "allow-internal-toggle-devtools"}},
      {"core:window",
       156,
       "allow-activity-name",
       "allow-unminimize",
       "deny-activity-name",
       "deny-unminimize",
       {"allow-get-all-windows",    "allow-scale-factor",
        "allow-inner-position",     "allow-outer-position",
        "allow-inner-size",         "allow-outer-size",
        "allow-is-fullscreen",      "allow-is-minimized",
        "allow-is-maximized",       "allow-is-focused",
        "allow-is-decorated",       "allow-is-resizable",
        "allow-is-maximizable",     "allow-is-minimizable",
        "allow-is-closable",        "allow-is-visible",
        "allow-is-enabled",         "allow-title",
        "allow-current-monitor",    "allow-primary-monitor",
        "allow-monitor-from-point", "allow-available-monitors",
        "allow-cursor-position",    "allow-theme",
        "allow-is-always-on-top",   "allow-activity-name",
        "allow-scene-identifier",   "allow-internal-toggle-maximize"}},
      {"log", 2, "allow-log", "allow-log", "deny-log", "deny-log", {"allow-log"}},
  };
  return cases;
}

class ModuleManifest : public ::testing::TestWithParam<ManifestCase> {
 protected:
  const PermissionManifest& manifest() const { return manifest_at(GetParam().key); }
};

TEST_P(ModuleManifest, EntriesRunAllowThenDenyInByteOrder) {
  const ManifestCase& c = GetParam();
  const std::vector<std::string> ids = identifiers(manifest());
  ASSERT_EQ(ids.size(), c.entries);
  // "allow-" sorts before "deny-", so the first half of the entries are allow entries: with 30
  // entries, indices 0 to 14 are allow and 15 to 29 are deny.
  const std::size_t half = c.entries / 2;
  EXPECT_EQ(ids.front(), c.first);
  EXPECT_EQ(ids[half - 1], c.last_allow);
  EXPECT_EQ(ids[half], c.first_deny);
  EXPECT_EQ(ids.back(), c.last);
  // The i-th deny entry is for the same command as the i-th allow entry.
  for (std::size_t i = 0; i < half; ++i) {
    ASSERT_TRUE(ids[i].starts_with("allow-")) << ids[i];
    // substr(6) drops "allow-", so "allow-app-hide" must pair with "deny-app-hide".
    EXPECT_EQ("deny-" + ids[i].substr(6), ids[half + i]);
  }
}

TEST_P(ModuleManifest, EveryEntryNamesItsOneCommandByTheRule) {
  for (const auto& [key, entry] : manifest().permissions) {
    EXPECT_EQ(key, entry.identifier);
    const bool allows = key.starts_with("allow-");
    // Drops the six-letter "allow-" or five-letter "deny-" prefix, then turns dashes into
    // underscores, so "allow-remove-at" names the command "remove_at".
    std::string command = key.substr(allows ? 6 : 5);
    for (char& ch : command) ch = ch == '-' ? '_' : ch;
    const std::vector<std::string> expected{command};
    // An allow entry allows only its own command and denies nothing; a deny entry does the
    // reverse.
    EXPECT_EQ(entry.allow_commands, allows ? expected : std::vector<std::string>{}) << key;
    EXPECT_EQ(entry.deny_commands, allows ? std::vector<std::string>{} : expected) << key;
  }
}

TEST_P(ModuleManifest, DefaultGroupKeepsItsStoredOrderAndNamesAllowEntries) {
  const PermissionManifest& m = manifest();
  ASSERT_TRUE(m.default_group.has_value());
  EXPECT_EQ(m.default_group->identifier, "default");
  // Compared as vectors, so order counts: members keep their stored order, not byte order.
  EXPECT_EQ(m.default_group->members, GetParam().default_members);
  for (const std::string& member : m.default_group->members) {
    // Each member must be an identifier in the same manifest.
    EXPECT_NE(m.permissions.find(member), nullptr) << member;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ModuleManifest, ::testing::ValuesIn(manifest_cases()),
                         [](const ::testing::TestParamInfo<ManifestCase>& p) {
                           // gtest parameter names may hold only letters, digits and underscores,
                           // so "core:app" becomes "core_app".
                           std::string name(p.param.key);
                           for (char& ch : name) ch = ch == ':' ? '_' : ch;
                           return name;
                         });

// The commands a module has entries for but grants by no default: each
// one's allow entry exists, and no member of the default group names it.
TEST(ManifestMapTest, CommandsLeftOutOfTheDefaultGroups) {
  const std::vector<std::pair<std::string_view, std::vector<std::string>>> cases = {
      {"core:app",
       {"app_hide", "app_show", "default_window_icon", "fetch_data_store_identifiers", "remove_data_store",
        "set_app_theme", "set_dock_visibility"}},
      {"core:event", {}},
      {"core:image", {}},
      {"core:menu", {}},
      {"core:path", {}},
      {"core:resources", {}},
      {"core:tray", {}},
      {"core:webview",
       {"clear_all_browsing_data", "create_webview", "create_webview_window", "print", "reparent",
        "set_webview_auto_resize", "set_webview_background_color", "set_webview_focus", "set_webview_position",
        "set_webview_size", "set_webview_zoom", "webview_close", "webview_hide", "webview_show"}},
      {"core:window",
       {"center",
        "close",
        "create",
        "destroy",
        "hide",
        "maximize",
        "minimize",
        "request_user_attention",
        "set_always_on_bottom",
        "set_always_on_top",
        "set_background_color",
        "set_badge_count",
        "set_badge_label",
        "set_closable",
        "set_content_protected",
        "set_cursor_grab",
        "set_cursor_icon",
        "set_cursor_position",
        "set_cursor_visible",
        "set_decorations",
        "set_effects",
        "set_enabled",
        "set_focus",
        "set_focusable",
        "set_fullscreen",
        "set_icon",
        "set_ignore_cursor_events",
        "set_max_size",
        "set_maximizable",
        "set_min_size",
        "set_minimizable",
        "set_overlay_icon",
        "set_position",
        "set_progress_bar",
        "set_resizable",
        "set_shadow",
        "set_simple_fullscreen",
        "set_size",
        "set_size_constraints",
        "set_skip_taskbar",
        "set_theme",
        "set_title",
        "set_title_bar_style",
        "set_visible_on_all_workspaces",
        "show",
        "start_dragging",
        "start_resize_dragging",
        "toggle_maximize",
        "unmaximize",
        "unminimize"}},
      {"log", {}},
  };
  for (const auto& [key, left_out] : cases) {
    const PermissionManifest& m = manifest_at(key);
    ASSERT_TRUE(m.default_group.has_value()) << key;
    const std::set<std::string> members(m.default_group->members.begin(), m.default_group->members.end());
    std::vector<std::string> found;
    for (const auto& [id, entry] : m.permissions) {
      // Collects the commands of allow entries that the default group does not list, in the order
      // of their identifiers; an empty list means the module's default group grants every command
      // it has entries for.
      if (id.starts_with("allow-") && !members.contains(id))
        found.insert(found.end(), entry.allow_commands.begin(), entry.allow_commands.end());
    }
    EXPECT_EQ(found, left_out) << key;
  }
}

TEST(ManifestMapTest, CoreHasNoPermissionsAndNamesTheNineModuleGroups) {
  const PermissionManifest* core = manifests().find(std::string_view("core"));
  ASSERT_NE(core, nullptr);
  EXPECT_TRUE(core->permissions.empty());
  ASSERT_TRUE(core->default_group.has_value());
  EXPECT_EQ(core->default_group->identifier, "default");
  // The members are "module:default" references, one for each of the nine modules, in stored
  // rather than byte order.
  EXPECT_EQ(core->default_group->members,
            (std::vector<std::string>{"core:path:default", "core:event:default", "core:window:default",
                                      "core:webview:default", "core:app:default", "core:image:default",
                                      "core:resources:default", "core:menu:default", "core:tray:default"}));
}

// Sums the entries and counts distinct (manifest key, command) pairs: 164 commands with one allow
// entry and one deny entry each give 328.
TEST(ManifestMapTest, Holds328EntriesFor164Commands) {
  std::size_t entries = 0;
  std::set<std::pair<std::string, std::string>> commands;
  for (const auto& [key, manifest] : manifests()) {
    entries += manifest.permissions.size();
    for (const auto& [id, entry] : manifest.permissions) {
      for (const auto& c : entry.allow_commands) commands.emplace(key, c);
      for (const auto& c : entry.deny_commands) commands.emplace(key, c);
    }
  }
  EXPECT_EQ(entries, 328U);
  EXPECT_EQ(commands.size(), 164U);
}

TEST(ManifestMapTest, OptionalPartsAreAbsentAndDescriptionsEmpty) {
  for (const auto& [key, manifest] : manifests()) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(manifest.scope_schema.has_value());
    EXPECT_TRUE(manifest.other_groups.empty());
    ASSERT_TRUE(manifest.default_group.has_value());
    EXPECT_EQ(manifest.default_group->description, "");
    for (const auto& [id, entry] : manifest.permissions) {
      EXPECT_FALSE(entry.version.has_value()) << id;
      EXPECT_FALSE(entry.description.has_value()) << id;
      EXPECT_FALSE(entry.allow_scope.has_value()) << id;
      EXPECT_FALSE(entry.deny_scope.has_value()) << id;
      EXPECT_FALSE(entry.platforms.has_value()) << id;
    }
  }
}

TEST(ManifestMapTest, UnderscoreSpellingsFindNothing) {
  // Identifiers use dashes throughout, so an underscore anywhere, in the command part or right
  // after allow or deny, must miss.
  const std::vector<std::pair<std::string_view, std::string_view>> lookups = {
      {"core:event", "allow-emit_to"},
      {"core:menu", "allow-remove_at"},
      {"core:path", "deny-resolve_directory"},
      {"core:tray", "allow-get_by_id"},
      {"core:webview", "allow-webview_size"},
      {"core:window", "allow-set_visible_on_all_workspaces"},
      {"core:window", "deny_hide"},
      {"core:app", "allow-trellis_version"},
      {"core:app", "allow_version"},
  };
  for (const auto& [manifest, id] : lookups) {
    EXPECT_EQ(manifest_at(manifest).permissions.find(id), nullptr) << manifest << " " << id;
  }
}

TEST(ManifestMapTest, LookupsFindTheirOwnCommandNotAPrefixOne) {
  // An identifier that is a prefix of another must still find its own entry, which names only its
  // own command.
  const std::vector<std::tuple<std::string_view, std::string_view, std::string_view>> lookups = {
      {"core:menu", "allow-remove", "remove"},
      {"core:menu", "allow-remove-at", "remove_at"},
      {"core:path", "allow-resolve", "resolve"},
      {"core:path", "allow-resolve-directory", "resolve_directory"},
      {"core:tray", "allow-set-icon-as-template", "set_icon_as_template"},
      {"core:tray", "allow-set-icon-with-as-template", "set_icon_with_as_template"},
      {"core:window", "allow-set-visible-on-all-workspaces", "set_visible_on_all_workspaces"},
      {"core:webview", "allow-reparent", "reparent"},
  };
  for (const auto& [manifest, id, command] : lookups) {
    const PermissionEntry* entry = manifest_at(manifest).permissions.find(id);
    ASSERT_NE(entry, nullptr) << id;
    EXPECT_EQ(entry->allow_commands, std::vector<std::string>{std::string(command)});
  }
  // A deny entry found by its exact identifier carries only a deny command.
  const PermissionEntry* deny_hide = manifest_at("core:window").permissions.find("deny-hide");
  ASSERT_NE(deny_hide, nullptr);
  EXPECT_EQ(deny_hide->deny_commands, std::vector<std::string>{"hide"});
  EXPECT_TRUE(deny_hide->allow_commands.empty());
}

TEST(ManifestMapTest, IdentifiersAreUniqueOnlyWithinAManifest) {
  // "allow-new" and "allow-set-icon" stand in several manifests, each its own entry.
  for (std::string_view id : {"allow-new", "allow-set-icon"}) {
    std::vector<const PermissionEntry*> found;
    for (const auto& [key, manifest] : manifests()) {
      if (const PermissionEntry* entry = manifest.permissions.find(id)) found.push_back(entry);
    }
    ASSERT_GE(found.size(), 2U) << id;
    // Distinct addresses show that each manifest holds its own entry rather than a shared one.
    EXPECT_EQ(std::set<const PermissionEntry*>(found.begin(), found.end()).size(), found.size()) << id;
  }
}

TEST(ResolveDefaultGrantsTest, ReachesNinetyTwoCommandsByModule) {
  // Yields keys of the form "plugin:<module>|<command>", with the "core:" prefix gone:
  // core:window's command title becomes "plugin:window|title".
  const std::vector<std::string> keys = quorvane::resolve_default_grants(manifests());
  EXPECT_EQ(keys.size(), 92U);
  // A set of the same size shows that no key appears twice.
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
  std::map<std::string, std::size_t> per_module;
  for (const std::string& key : keys) {
    ASSERT_TRUE(key.starts_with("plugin:")) << key;
    const auto bar = key.find('|');
    ASSERT_NE(bar, std::string::npos) << key;
    // Index 7 is just past "plugin:", so the module is the text up to the bar.
    ++per_module[key.substr(7, bar - 7)];
  }
  // The per-module counts are the sizes of the default groups listed above, and they sum to 92.
  EXPECT_EQ(per_module, (std::map<std::string, std::size_t>{{"app", 8},
                                                            {"event", 4},
                                                            {"image", 5},
                                                            {"menu", 22},
                                                            {"path", 8},
                                                            {"resources", 1},
                                                            {"tray", 12},
                                                            {"webview", 4},
                                                            {"window", 28}}));
  // Left-out commands and the "log" module are reached by nothing.
  for (std::string_view absent : {"plugin:window|close", "plugin:log|log", "plugin:app|app_hide",
                                  "plugin:webview|set_webview_size", "plugin:window|maximize"}) {
    // plugin:log|log must be absent even though the log manifest has a default group naming
    // allow-log.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), absent), 0) << absent;
  }
}

}  // namespace
