/*
 * Checks that each user folder lookup returns its own variable's value when that is an absolute
 * path, otherwise the home folder plus that folder's fixed suffix, and nothing when neither gives
 * an absolute path. Every folder runs through every case while the other folders' variables are
 * set to a decoy, and each case sets its own variable and HOME through ScopedVariable objects that
 * last for that case only.
 */
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/known_folders.hpp"
#include "tests/support/scoped_variable.hpp"

namespace {

using quorvane::testing::ScopedVariable;

// Each folder comes from its own variable or from the home folder; the other
// folders' variables are set to a decoy, so reading the wrong one shows.
TEST(UserFolders, ComeFromTheirOwnVariableOrTheHomeFolder) {
  struct Folder {
    const char* what;
    std::optional<std::filesystem::path> (*get)();
    const char* variable;
    const char* below_home;
  };
  const std::vector<Folder> folders = {
      {"roaming", quorvane::platform::roaming_app_data_folder, "XDG_CONFIG_HOME", "/.config"},
      {"local", quorvane::platform::local_app_data_folder, "XDG_DATA_HOME", "/.local/share"},
      {"cache", quorvane::platform::cache_folder, "XDG_CACHE_HOME", "/.cache"},
  };
  struct Case {
    const char* own;  // the folder's own variable; nullptr: unset
    const char* home;
    std::optional<std::string> expected;  // "~" stands for the home folder's part
  };
  const std::vector<Case> cases = {
      {"/own/folder", "/home/user", "/own/folder"},
      {"/own/folder", nullptr, "/own/folder"},
      {nullptr, "/home/user", "/home/user~"},
      {"", "/home/user", "/home/user~"},
      {"relative/own", "/home/user", "/home/user~"},
      {nullptr, "/", "/~"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
      {"relative/own", "relative/home", std::nullopt},
  };
  for (const auto& folder : folders) {
    // Held by pointer, so each decoy stays set across all cases for this folder and goes when the
    // vector does at the end of the iteration.
    std::vector<std::unique_ptr<ScopedVariable>> decoys;
    for (const auto& other : folders) {
      if (&other != &folder) decoys.push_back(std::make_unique<ScopedVariable>(other.variable, "/decoy"));
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(folder.what) + ": " + folder.variable + "=" + (c.own ? c.own : "(unset)") +
                   " HOME=" + (c.home ? c.home : "(unset)"));
      ScopedVariable own(folder.variable, c.own);
      ScopedVariable home("HOME", c.home);
      auto found = folder.get();
      // The assert stops the case when presence differs, so *c.expected is only read when a value
      // is expected.
      ASSERT_EQ(found.has_value(), c.expected.has_value());
      if (found) {
        std::string expected = *c.expected;
        // For example, cache with HOME "/home/user" turns "/home/user~" into "/home/user/.cache".
        if (expected.ends_with('~')) expected.replace(expected.size() - 1, 1, folder.below_home);
        // With HOME "/", "/~" becomes "//.config"; dropping one slash makes the expected path
        // "/.config", so a doubled slash fails.
        if (expected.starts_with("//")) expected.erase(0, 1);
        EXPECT_EQ(found->string(), expected);
      }
    }
  }
}

}  // namespace
