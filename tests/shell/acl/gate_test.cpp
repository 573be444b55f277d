#include "shell/acl/gate.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/shell_name.hpp"

namespace trellis {
namespace {

AccessEntry entry_for(const char* window, EntryOrigin origin = LocalOrigin{}) {
  AccessEntry entry;
  entry.window_patterns.push_back(GlobPattern::compile(window).value());
  entry.origin = std::move(origin);
  return entry;
}

// Answers from a hand-made table: an entry serves a call when its window
// label and its origin kind match.
struct FakeAuthority {
  std::map<std::string, std::vector<AccessEntry>, std::less<>> allowed;
  bool flag = false;

  std::optional<std::vector<AccessEntry>> resolve_access(std::string_view key, std::string_view window,
                                                         std::string_view, const CallOrigin& origin) const {
    auto at = allowed.find(key);
    if (at == allowed.end()) return std::nullopt;
    std::vector<AccessEntry> kept;
    for (const AccessEntry& e : at->second) {
      const bool local_entry = std::holds_alternative<LocalOrigin>(e.origin);
      if (local_entry != origin.is_local()) continue;
      for (const GlobPattern& p : e.window_patterns) {
        if (p.matches(window)) {
          kept.push_back(e);
          break;
        }
      }
    }
    if (kept.empty()) return std::nullopt;
    return kept;
  }
  bool own_manifest_flag() const noexcept { return flag; }
};

enum class From { Local, Remote, Unknown };

struct GateCase {
  const char* command;
  const char* window;
  From from;
  bool flag;
  bool admitted;
  bool carries_entries;
};

TEST(Gate, Decisions) {
  FakeAuthority authority;
  authority.allowed["plugin:window|title"] = {entry_for("main")};
  authority.allowed["plugin:tray|new"] = {entry_for("main")};
  authority.allowed["plugin:remote|ok"] = {entry_for("main", RemoteOrigin{"https://*", nullptr})};
  authority.allowed["granted_own"] = {entry_for("main", RemoteOrigin{"https://*", nullptr})};

  const CallOrigin local = CallOrigin::local();
  const CallOrigin remote{Url::parse("https://app.quorvane.io").value()};
  const std::string fetch(kChannelFetchCommand);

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
    authority.flag = c.flag;
    const CallOrigin* origin = c.from == From::Local ? &local : c.from == From::Remote ? &remote : nullptr;
    GateDecision d = decide_access(authority, c.command, c.window, c.window, origin);
    EXPECT_EQ(d.admitted, c.admitted) << c.command << " from " << c.window << " flag " << c.flag;
    EXPECT_EQ(d.entries.has_value(), c.carries_entries) << c.command;
  }
}

TEST(Gate, RealAuthorityWithoutGrants) {
  CommandAccessTable table;
  CommandAuthority authority({}, std::move(table));
  const CallOrigin local = CallOrigin::local();
  EXPECT_TRUE(decide_access(authority, "open_mic_settings", "main", "main", &local).admitted);
  EXPECT_FALSE(decide_access(authority, "plugin:window|title", "main", "main", &local).admitted);
  EXPECT_TRUE(decide_access(authority, kChannelFetchCommand, "main", "main", nullptr).admitted);
}

TEST(Gate, RefusalNamesTheWholeCommand) {
  EXPECT_EQ(refusal_text("plugin:window|title"), "Command plugin:window|title not allowed by ACL");
  EXPECT_EQ(refusal_text("open_mic_settings"), "Command open_mic_settings not allowed by ACL");
}

}  // namespace
}  // namespace trellis
