/*
 * Checks the POSIX behaviour of `remove_tree` and `path_exists` against real trees built in a
 * `TempFolder`. `remove_tree` must delete a folder and everything under it while keeping its
 * parents. It must remove links inside the tree without following them, and stop with `ENOTDIR`,
 * `ENOENT` or `EACCES` while leaving things in place. It must also cope with trees deeper than a
 * path can name. Results are compared as text via `outcome` and `error_text`, so a failure prints
 * the error's message.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_tree.hpp"
#include "tests/platform/posix_test_folder.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::platform::remove_tree;
using quorvane::platform::SystemError;
using quorvane::platform_test::TempFolder;
using quorvane::platform_test::write_file;

// The display text `SystemError` gives for this errno, so an expected error is compared with
// `outcome`'s text.
std::string error_text(int code) { return SystemError{code}.display(); }

// Turns a `Status` into "ok" or the error's display text, so both cases compare as one string.
std::string outcome(const quorvane::platform::Status<SystemError>& status) {
  return status ? "ok" : status.error().display();
}

// The layout the reset command works in: only "Permissions" is to go.
struct PermissionTree {
  // Builds `WebView2/Default/Permissions` with nested folders, an empty folder and files at
  // several depths. A `Preferences` file sits beside `Permissions` and must survive its removal.
  explicit PermissionTree(const fs::path& base)
      : webview(base / "WebView2"), default_profile(webview / "Default"), permissions(default_profile / "Permissions") {
    fs::create_directories(permissions / "origin" / "deeper");
    fs::create_directories(permissions / "empty");
    write_file(permissions / "top.json", "{}");
    write_file(permissions / "origin" / "a.bin", "a");
    write_file(permissions / "origin" / "deeper" / "b.bin", "b");
    write_file(default_profile / "Preferences", "keep");
  }
  fs::path webview, default_profile, permissions;
};

TEST(RemoveTree, RemovesNestedTreeAndKeepsItsParents) {
  TempFolder temp;
  PermissionTree tree(temp.path());
  fs::permissions(tree.permissions / "top.json", fs::perms::owner_read);  // read-only files go too

  EXPECT_EQ(outcome(remove_tree(tree.permissions)), "ok");
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree.permissions)));
  EXPECT_TRUE(fs::is_directory(tree.default_profile));
  EXPECT_TRUE(fs::is_directory(tree.webview));
  EXPECT_TRUE(fs::is_regular_file(tree.default_profile / "Preferences"));
}

TEST(RemoveTree, LinksInsideTheTreeAreRemovedNotFollowed) {
  TempFolder temp;
  PermissionTree tree(temp.path());
  fs::path outside = temp.path() / "outside";
  fs::create_directories(outside / "inner");
  write_file(outside / "kept.txt", "kept");
  write_file(outside / "inner" / "kept.txt", "kept");
  // A folder link leading outside the tree, a file link and a broken link. Removing each must
  // leave the files in `outside` untouched, which shows none was followed.
  fs::create_directory_symlink(outside, tree.permissions / "folder-link");
  fs::create_symlink(outside / "kept.txt", tree.permissions / "origin" / "file-link");
  fs::create_symlink(temp.path() / "nowhere", tree.permissions / "broken-link");

  EXPECT_EQ(outcome(remove_tree(tree.permissions)), "ok");
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree.permissions)));
  EXPECT_EQ(quorvane::platform_test::read_file(outside / "kept.txt"), "kept");
  EXPECT_EQ(quorvane::platform_test::read_file(outside / "inner" / "kept.txt"), "kept");
}

// Whatever is at the path, unless it is a folder or a link to one, stays as
// it was.
TEST(RemoveTree, SomethingOtherThanAFolderAtThePathIsAnErrorAndStays) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& at, const fs::path& target_folder);
    int code;
  };
  const std::vector<Case> cases = {
      {"file", [](const fs::path& at, const fs::path&) { write_file(at, "x"); }, ENOTDIR},
      {"link to a file",
       [](const fs::path& at, const fs::path& target) { fs::create_symlink(target / "kept.txt", at); }, ENOTDIR},
      {"broken link", [](const fs::path& at, const fs::path& target) { fs::create_symlink(target / "none", at); },
       ENOTDIR},
      {"nothing", [](const fs::path&, const fs::path&) {}, ENOENT},
  };
  // Each case gets a fresh `TempFolder`, so one case's leftovers never meet the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    fs::path target = temp.path() / "target";
    fs::create_directories(target / "inner");
    write_file(target / "kept.txt", "kept");
    fs::path at = temp.path() / "Permissions";
    c.make(at, target);
    // Taken without following links, so a link at the path is compared as a link and not as its
    // target.
    auto before = fs::symlink_status(at).type();

    EXPECT_EQ(outcome(remove_tree(at)), error_text(c.code));
    EXPECT_EQ(fs::symlink_status(at).type(), before);
    EXPECT_TRUE(fs::is_directory(target / "inner"));
    EXPECT_TRUE(fs::is_regular_file(target / "kept.txt"));
  }
}

// A link to a folder at the path is that folder's entry, as a folder link is
// on Windows: the link goes, its target and everything in it stay.
TEST(RemoveTree, ALinkToAFolderAtThePathGoesItsTargetStays) {
  TempFolder temp;
  fs::path target = temp.path() / "target";
  fs::create_directories(target / "inner");
  write_file(target / "inner" / "kept.txt", "kept");
  fs::path at = temp.path() / "Permissions";
  fs::create_directory_symlink(target, at);

  EXPECT_EQ(outcome(remove_tree(at)), "ok");
  EXPECT_FALSE(fs::exists(fs::symlink_status(at)));
  EXPECT_EQ(quorvane::platform_test::read_file(target / "inner" / "kept.txt"), "kept");
}

TEST(RemoveTree, FolderThatDeniesAccessStopsTheRemoval) {
  struct Case {
    const char* what;
    fs::perms rights;  // of the folder "locked" inside the tree
  };
  const std::vector<Case> cases = {
      {"cannot be listed", fs::perms::none},
      {"cannot be changed", fs::perms::owner_read | fs::perms::owner_exec},
  };
  // Mode `none` makes listing `locked` fail. Read plus exec lets it be listed but not have entries
  // unlinked. Both must end in `EACCES`.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    fs::path tree = temp.path() / "Permissions";
    std::string text = quorvane::platform_test::run_unprivileged(temp.path(), [&] {
      fs::create_directories(tree / "locked");
      write_file(tree / "locked" / "inside.txt", "x");
      fs::permissions(tree / "locked", c.rights);
      return outcome(remove_tree(tree));
    });
    EXPECT_EQ(text, error_text(EACCES));
    // Gives the rights back so the check below can reach inside. The file still being there shows
    // the removal stopped without emptying the locked folder.
    fs::permissions(tree / "locked", fs::perms::owner_all);
    EXPECT_TRUE(fs::is_regular_file(tree / "locked" / "inside.txt"));
  }
}

// Deeper than a path may be long: the removal never builds full paths.
TEST(RemoveTree, RemovesTreeDeeperThanThePathLimit) {
  TempFolder temp;
  fs::path top = temp.path() / "Permissions";
  fs::create_directory(top);
  const std::string name(200, 'd');
  // The chain is built with `mkdirat`/`openat` relative to an open descriptor, since no single
  // path could reach the deeper levels. Each parent is closed once its child is open, so only one
  // descriptor is held at a time.
  int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (int level = 0; level < 40; ++level) {  // 40 * 201 bytes > PATH_MAX
    ASSERT_EQ(::mkdirat(fd, name.c_str(), 0700), 0);
    int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    ASSERT_GE(next, 0);
    fd = next;
  }
  // A file at the bottom, so the deepest folder is not empty when removal reaches it.
  int file = ::openat(fd, "leaf.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  EXPECT_GE(file, 0);
  ::close(file);
  ::close(fd);

  EXPECT_EQ(outcome(remove_tree(top)), "ok");
  EXPECT_FALSE(fs::exists(fs::symlink_status(top)));
}

TEST(PathExists, FollowsLinksAndCountsEveryFailureAsAbsent) {
  TempFolder temp;
  const fs::path& base = temp.path();
  fs::create_directory(base / "folder");
  write_file(base / "file", "x");
  fs::create_symlink(base / "nowhere", base / "broken-link");
  fs::create_directory_symlink(base / "folder", base / "folder-link");
  write_file(base / "plain-file", "x");

  struct Case {
    const char* name;
    bool exists;
  };
  // A broken link and a path through a plain file ("plain-file/below") both fail to resolve, and
  // each counts as absent. A link to a folder counts as present.
  const std::vector<Case> cases = {
      {"absent", false}, {"broken-link", false}, {"file", true},
      {"folder", true},  {"folder-link", true},  {"plain-file/below", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quorvane::platform::path_exists(base / c.name), c.exists);
  }
}

TEST(PathExists, EntryBelowAFolderThatCannotBeSearchedIsAbsent) {
  TempFolder temp;
  fs::path parent = temp.path() / "Default";
  std::string text = quorvane::platform_test::run_unprivileged(temp.path(), [&] {
    fs::create_directories(parent / "Permissions");
    // With no rights on the parent, looking up its child fails even though the child exists, and
    // `path_exists` must report that as absent.
    fs::permissions(parent, fs::perms::none);
    return std::string(quorvane::platform::path_exists(parent / "Permissions") ? "present" : "absent");
  });
  EXPECT_EQ(text, "absent");
}

}  // namespace
