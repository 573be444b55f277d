#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_tree.hpp"
#include "tests/platform/win32_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using platform::remove_tree;
using platform_test::os_error_text;
using platform_test::TempFolder;
using platform_test::write_file;

std::string outcome(const platform::Status<platform::SystemError>& status) {
  return status ? "ok" : status.error().display();
}

// The layout the reset command works in: only "Permissions" is to go.
struct PermissionTree {
  explicit PermissionTree(const fs::path& base)
      : webview(base / L"com.quorvane.app" / L"WebView2"),
        default_profile(webview / L"Default"),
        permissions(default_profile / L"Permissions") {
    fs::create_directories(permissions / L"origin" / L"deeper");
    fs::create_directories(permissions / L"empty");
    write_file(permissions / L"top.json", "{}");
    write_file(permissions / L"origin" / L"a.bin", "a");
    write_file(permissions / L"origin" / L"deeper" / L"b.bin", "b");
    write_file(default_profile / L"Preferences", "keep");
  }
  fs::path webview, default_profile, permissions;
};

TEST(RemoveTree, RemovesNestedTreeWithReadOnlyFilesAndKeepsItsParents) {
  TempFolder temp;
  PermissionTree tree(temp.path());
  SetFileAttributesW((tree.permissions / L"top.json").c_str(), FILE_ATTRIBUTE_READONLY);
  SetFileAttributesW((tree.permissions / L"origin" / L"deeper" / L"b.bin").c_str(), FILE_ATTRIBUTE_READONLY);

  EXPECT_EQ(outcome(remove_tree(tree.permissions)), "ok");
  EXPECT_FALSE(fs::exists(tree.permissions));
  EXPECT_TRUE(fs::is_directory(tree.default_profile));
  EXPECT_TRUE(fs::is_directory(tree.webview));
  EXPECT_TRUE(fs::is_regular_file(tree.default_profile / L"Preferences"));
}

TEST(RemoveTree, TreeDeeperThanMaxPathGoes) {
  TempFolder temp;
  fs::path top = temp.path() / L"Permissions";
  std::wstring deep = LR"(\\?\)" + top.wstring();
  CreateDirectoryW(deep.c_str(), nullptr);
  for (int level = 0; level < 5; ++level) {  // 5 * 101 characters > MAX_PATH
    deep += L"\\" + std::wstring(100, L'd');
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
  }
  HANDLE file = CreateFileW((deep + L"\\leaf.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);

  EXPECT_EQ(outcome(remove_tree(top)), "ok");
  EXPECT_FALSE(fs::exists(top));
}

TEST(RemoveTree, FileAtThePathIsNotAFolder) {
  TempFolder temp;
  fs::path at = temp.path() / L"Permissions";
  write_file(at, "not a folder");

  EXPECT_EQ(outcome(remove_tree(at)), os_error_text(ERROR_DIRECTORY));
  EXPECT_TRUE(fs::is_regular_file(at));
}

TEST(RemoveTree, NothingAtThePathIsAnError) {
  TempFolder temp;
  auto result = remove_tree(temp.path() / L"Permissions");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code, ERROR_FILE_NOT_FOUND);
}

// A file open elsewhere without delete sharing cannot go: the removal keeps
// trying it, then stops there with its error; what went before stays gone,
// what comes after stays in place.
TEST(RemoveTree, FileInUseStopsTheRemovalAfterTheRetries) {
  TempFolder temp;
  fs::path tree = temp.path() / L"Permissions";
  fs::create_directories(tree / L"sub");
  const std::vector<std::wstring> files = {L"a1", L"a2", L"held", L"z1", L"z2"};
  for (const auto& name : files) write_file(tree / name, "x");
  write_file(tree / L"sub" / L"inner", "x");

  // The listing order the removal will see.
  std::vector<std::wstring> listing;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((tree / L"*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") listing.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);

  HANDLE held = CreateFileW((tree / L"held").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  auto result = remove_tree(tree);
  CloseHandle(held);

  EXPECT_EQ(outcome(result), os_error_text(ERROR_SHARING_VIOLATION));
  bool before = true;
  for (const auto& name : listing) {
    SCOPED_TRACE(platform_test::utf8(name));
    if (name == L"held") before = false;
    EXPECT_EQ(fs::exists(tree / name), !before);
  }
  EXPECT_TRUE(fs::is_directory(tree));
}

TEST(PathExists, AnswersForFilesFoldersAndMissingEntries) {
  TempFolder temp;
  fs::create_directory(temp.path() / L"folder");
  write_file(temp.path() / L"file", "x");
  HANDLE locked = CreateFileW((temp.path() / L"locked").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);

  struct Case {
    const wchar_t* name;
    bool exists;
  };
  const std::vector<Case> cases = {
      {L"folder", true}, {L"file", true}, {L"locked", true}, {L"absent", false}, {LR"(absent\below)", false},
      {L"fil?", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform_test::utf8(c.name));
    EXPECT_EQ(platform::path_exists(temp.path() / c.name), c.exists);
  }
  CloseHandle(locked);
}

}  // namespace
