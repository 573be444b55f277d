/*
 * Tests `decide_access` over a small access table built by `authority_with`, in two copies that
 * differ only in `own_manifest_flag`. Each `GateCase` picks its authority by that flag and maps
 * `From` to a `CallOrigin` pointer, which is null for an unknown origin. It passes its one label
 * as both the window and the web view label, then checks whether the call is admitted and whether
 * the decision carries entries. Two smaller tests cover an authority with an empty table and the
 * wording of `refusal_text`.
 */
#include "shell/acl/gate.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/shell_name.hpp"

namespace trellis {
namespace {

// The entry's only restriction is one window glob. `value()` assumes the pattern compiles, so
// callers pass only valid patterns. No origin is set, and the case table shows such an entry
// serving local calls only.
AccessEntry entry_for(const char* window) {
  AccessEntry entry;
  entry.window_patterns.push_back(GlobPattern::compile(window).value());
  return entry;
}

// The same entry, further restricted to remote calls whose URL matches `url_pattern`. It keeps the
// source text beside the compiled pattern, which is shared as a pointer to const.
AccessEntry remote_entry_for(const char* window, const char* url_pattern) {
  AccessEntry entry = entry_for(window);
  entry.origin =
      RemoteOrigin{url_pattern, std::make_shared<const UrlPattern>(UrlPattern::compile(url_pattern).value())};
  return entry;
}

// The real authority over a small table: an entry serves a call when its
// window label and its origin kind match.
CommandAuthority authority_with(bool own_manifest_flag) {
  CommandAccessTable table;
  table.allowed.insert("plugin:window|title", {entry_for("main")});
  // Granted like the window title command. The case table shows the gate admits it on this entry
  // alone, whatever routing later finds.
  table.allowed.insert("plugin:tray|new", {entry_for("main")});
  table.allowed.insert("plugin:remote|ok", {remote_entry_for("main", "https://*")});
  // A command without the "plugin:" prefix that still has an entry. The cases show the gate
  // consults it only when `own_manifest_flag` is true.
  table.allowed.insert("granted_own", {remote_entry_for("main", "https://*")});
  table.own_manifest_flag = own_manifest_flag;
  return CommandAuthority({}, std::move(table));
}

// `Unknown` is a call whose origin could not be classified; the loop passes nullptr for it.
enum class From { Local, Remote, Unknown };

// `flag` selects the authority built with that manifest flag. `carries_entries` expects the
// decision to hold entries, which happens only when a table entry served the call.
struct GateCase {
  const char* command;
  const char* window;
  From from;
  bool flag;
  bool admitted;
  bool carries_entries;
};

TEST(Gate, Decisions) {
  const CommandAuthority without_flag = authority_with(false);
  const CommandAuthority with_flag = authority_with(true);

  const CallOrigin local = CallOrigin::local();
  // A remote origin made from a parsed https address; `value()` assumes the parse succeeds.
  const CallOrigin remote{Url::parse("https://app.quorvane.io").value()};
  // Copied into a `std::string` so that `c_str()` gives the `const char*` the case table needs.
  const std::string fetch(kChannelFetchCommand);

  // The rows show these rules. Plugin commands need an entry whose key matches exactly, in case
  // too. Other commands are admitted only from local origins and without entries while the flag is
  // off, and need an entry while it is on. The channel fetch command is admitted from remote and
  // unknown origins, with or without the flag, and carries no entries. An empty command is treated
  // like the app's own commands. "plugin:" with nothing after it is refused.
  const GateCase cases[] = {
      {"plugin:window|title", "main", From::Local, false, true, true},
      {"plugin:window|title", "other", From::Local, false, false, false},
      {"plugin:window|title", "main", From::Remote, false, false, false},  // local entries never serve remote
      {"plugin:window|title", "main", From::Unknown, false, false, false},
      {"plugin:window|Title", "main", From::Local, false, false, false},
      {"plugin:window|close", "main", From::Local, false, false, false},
      {"plugin:tray|new", "main", From::Local, false, true, true},  // admitted; routing finds no module
      {"plugin:remote|ok", "main", From::Remote, false, true, true},
      {"plugin:remote|ok", "main", From::Local, false, false, false},
      {fetch.c_str(), "main", From::Remote, false, true, false},
      {fetch.c_str(), "other", From::Unknown, true, true, false},
      {"open_mic_settings", "main", From::Local, false, true, false},
      {"open_mic_settings", "other", From::Local, false, true, false},  // the table is not asked
      {"open_mic_settings", "main", From::Remote, false, false, false},
      {"open_mic_settings", "main", From::Unknown, false, false, false},
      {"open_mic_settings", "main", From::Local, true, false, false},  // own manifest: needs an entry
      {"granted_own", "main", From::Remote, true, true, true},
      {"", "main", From::Local, false, true, false},
      {"plugin:", "main", From::Local, false, false, false},
  };
  for (const GateCase& c : cases) {
    const CommandAuthority& authority = c.flag ? with_flag : without_flag;
    const CallOrigin* origin = c.from == From::Local ? &local : c.from == From::Remote ? &remote : nullptr;
    // The same label serves as window and web view label, so only the window side varies in these
    // cases.
    GateDecision d = decide_access(authority, c.command, c.window, c.window, origin);
    EXPECT_EQ(d.admitted, c.admitted) << c.command << " from " << c.window << " flag " << c.flag;
    EXPECT_EQ(d.entries.has_value(), c.carries_entries) << c.command;
  }
}

// With an empty table, an own command is still admitted locally and the fetch command is admitted
// even with a null origin. A plugin command is refused because it has no entry.
TEST(Gate, RealAuthorityWithoutGrants) {
  CommandAccessTable table;
  CommandAuthority authority({}, std::move(table));
  const CallOrigin local = CallOrigin::local();
  EXPECT_TRUE(decide_access(authority, "open_mic_settings", "main", "main", &local).admitted);
  EXPECT_FALSE(decide_access(authority, "plugin:window|title", "main", "main", &local).admitted);
  EXPECT_TRUE(decide_access(authority, kChannelFetchCommand, "main", "main", nullptr).admitted);
}

TEST(Gate, RefusalNamesTheWholeCommand) {
  // The message holds the full command as given, "plugin:" prefix and all.
  EXPECT_EQ(refusal_text("plugin:window|title"), "Command plugin:window|title not allowed by ACL");
  EXPECT_EQ(refusal_text("open_mic_settings"), "Command open_mic_settings not allowed by ACL");
}

}  // namespace
}  // namespace trellis
