#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_tree.hpp"
#include "tests/platform/win32/import_hook.hpp"
#include "tests/platform/win32/unix_link.hpp"
#include "tests/platform/win32_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::platform::remove_tree;
using quorvane::platform_test::ImportHook;
using quorvane::platform_test::os_error_text;
using quorvane::platform_test::TempFolder;
using quorvane::platform_test::write_file;

std::string outcome(const quorvane::platform::Status<quorvane::platform::SystemError>& status) {
  return status ? "ok" : status.error().display();
}

// The entries of `folder` in the order a listing gives them, which is the
// order the removal works in.
std::vector<std::wstring> listing(const fs::path& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder / L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// After a removal that stopped at `failing` inside `folder`: what was listed
// before it is gone, it and what was listed after it are still there.
void expect_stopped_at(const fs::path& folder, const std::vector<std::wstring>& order, const std::wstring& failing) {
  bool before = true;
  for (const auto& name : order) {
    SCOPED_TRACE(quorvane::platform_test::utf8(name));
    if (name == failing) before = false;
    EXPECT_EQ(fs::exists(folder / name), !before);
  }
}

// Counts the removal's attempts to open one entry: every CreateFileW of this
// program goes through its import slot, which this points at a counter for
// as long as it lives.
extern "C" decltype(&CreateFileW) __imp_CreateFileW;  // the import slot mingw-w64 links to

class OpenCounter {
 public:
  explicit OpenCounter(std::wstring name_suffix) {
    suffix_ = std::move(name_suffix);
    count_ = 0;
    real_ = __imp_CreateFileW;
    point_slot_at(&counting);
  }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;
  ~OpenCounter() { point_slot_at(real_); }
  int count() const { return count_; }

 private:
  static HANDLE WINAPI counting(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE from) {
    if (name != nullptr && std::wstring_view(name).ends_with(suffix_)) ++count_;
    return real_(name, access, share, security, disposition, flags, from);
  }
  static void point_slot_at(decltype(&CreateFileW) target) {
    DWORD old = 0;
    VirtualProtect(&__imp_CreateFileW, sizeof target, PAGE_READWRITE, &old);
    __imp_CreateFileW = target;
    VirtualProtect(&__imp_CreateFileW, sizeof target, old, &old);
  }
  static inline std::wstring suffix_;
  static inline int count_ = 0;
  static inline decltype(&CreateFileW) real_ = nullptr;
};

// Counts, while it lives, the waits this thread makes between attempts: a
// yield of the processor (SwitchToThread) or a sleep. The stand-in reports
// that another thread ran, so no yield needs a sleep after it.
class WaitCounter {
 public:
  WaitCounter()
      : yield_("kernel32.dll", "SwitchToThread", &counting_yield), sleep_("kernel32.dll", "Sleep", &counting_sleep) {
    thread_ = GetCurrentThreadId();
    yields_ = 0;
    sleeps_.clear();
    real_yield_ = yield_.real();
    real_sleep_ = sleep_.real();
  }
  bool active() const { return yield_.active() && sleep_.active(); }
  int yields() const { return yields_; }
  const std::vector<DWORD>& sleeps() const { return sleeps_; }

 private:
  static BOOL WINAPI counting_yield() {
    if (GetCurrentThreadId() == thread_) ++yields_;
    if (real_yield_ != nullptr) real_yield_();
    return TRUE;
  }
  static void WINAPI counting_sleep(DWORD milliseconds) {
    if (GetCurrentThreadId() == thread_) sleeps_.push_back(milliseconds);
    if (real_sleep_ != nullptr) real_sleep_(milliseconds);
  }
  ImportHook<decltype(&SwitchToThread)> yield_;
  ImportHook<decltype(&Sleep)> sleep_;
  static inline DWORD thread_ = 0;
  static inline int yields_ = 0;
  static inline std::vector<DWORD> sleeps_;
  static inline decltype(&SwitchToThread) real_yield_ = nullptr;
  static inline decltype(&Sleep) real_sleep_ = nullptr;
};

// Whether the file system here deletes a read-only file when asked to
// ignore the attribute (NTFS on recent Windows does; wine and FAT do not).
bool deletes_read_only_files(const fs::path& folder) {
  fs::path probe = folder / L"read-only-probe";
  write_file(probe, "x");
  SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_READONLY);
  HANDLE h = CreateFileW(probe.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  struct {
    DWORD flags;
  } ignore_read_only{0x1 | 0x2 | 0x10};  // delete, POSIX semantics, ignore the read-only attribute
  bool deleted = h != INVALID_HANDLE_VALUE && SetFileInformationByHandle(h, static_cast<FILE_INFO_BY_HANDLE_CLASS>(21),
                                                                         &ignore_read_only, sizeof ignore_read_only);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(probe.c_str());
  return deleted;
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

TEST(RemoveTree, RemovesNestedTreeAndKeepsItsParents) {
  TempFolder temp;
  PermissionTree tree(temp.path());

  EXPECT_EQ(outcome(remove_tree(tree.permissions)), "ok");
  EXPECT_FALSE(fs::exists(tree.permissions));
  EXPECT_TRUE(fs::is_directory(tree.default_profile));
  EXPECT_TRUE(fs::is_directory(tree.webview));
  EXPECT_TRUE(fs::is_regular_file(tree.default_profile / L"Preferences"));
}

// A read-only file goes where the file system deletes it regardless of the
// attribute. Elsewhere its refusal (code 5) stands: the removal stops there,
// and the file keeps its attribute, since nothing is ever changed.
TEST(RemoveTree, AReadOnlyFileGoesOnlyWhereTheFileSystemAllowsIt) {
  TempFolder temp;
  const bool allowed = deletes_read_only_files(temp.path());
  fs::path tree = temp.path() / L"Permissions";
  fs::create_directories(tree);
  for (const wchar_t* name : {L"a1", L"a2", L"read-only", L"z1", L"z2"}) write_file(tree / name, "x");
  SetFileAttributesW((tree / L"read-only").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  const std::vector<std::wstring> order = listing(tree);

  auto result = remove_tree(tree);
  if (allowed) {
    EXPECT_EQ(outcome(result), "ok");
    EXPECT_FALSE(fs::exists(tree));
    return;
  }
  EXPECT_EQ(outcome(result), os_error_text(ERROR_ACCESS_DENIED));
  expect_stopped_at(tree, order, L"read-only");
  EXPECT_EQ(GetFileAttributesW((tree / L"read-only").c_str()), DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE});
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

// The path itself is opened, not a link's target: a link to a folder goes
// and its target stays; a link to a file is no folder. A link inside the
// tree goes as an entry, never entered. Wine makes no links this way, so
// there this shows nothing (the Unix link test below covers wine).
TEST(RemoveTree, ALinkAtThePathIsTheEntryNotItsTarget) {
  struct Case {
    const char* what;
    DWORD flags;
    bool to_folder;
    bool inside;          // the link is inside the tree, not the tree itself
    std::string outcome;  // empty: "ok"
  };
  const std::vector<Case> cases = {
      {"link to a folder", SYMBOLIC_LINK_FLAG_DIRECTORY, true, false, ""},
      {"link to a file", 0, false, false, os_error_text(ERROR_DIRECTORY)},
      {"link to a folder, inside the tree", SYMBOLIC_LINK_FLAG_DIRECTORY, true, true, ""},
      {"link to a file, inside the tree", 0, false, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    fs::path target = temp.path() / L"target";
    fs::create_directories(target / L"inner");
    write_file(target / L"inner" / L"kept.txt", "kept");
    const fs::path tree = temp.path() / L"Permissions";
    if (c.inside) fs::create_directories(tree);
    const fs::path at = c.inside ? tree / L"link" : tree;
    const fs::path pointed = c.to_folder ? target : target / L"inner" / L"kept.txt";
    CreateSymbolicLinkW(at.c_str(), pointed.c_str(), c.flags | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    if (GetFileAttributesW(at.c_str()) == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "no links can be made here";

    EXPECT_EQ(outcome(remove_tree(tree)), c.outcome.empty() ? "ok" : c.outcome);
    EXPECT_EQ(GetFileAttributesW(tree.c_str()) != INVALID_FILE_ATTRIBUTES, !c.outcome.empty());
    EXPECT_TRUE(fs::is_regular_file(target / L"inner" / L"kept.txt"));
  }
}

TEST(RemoveTree, NothingAtThePathIsAnError) {
  TempFolder temp;
  auto result = remove_tree(temp.path() / L"Permissions");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code, ERROR_FILE_NOT_FOUND);
}

// A file open elsewhere without delete sharing cannot go: the removal tries
// it 50 times in all, then stops there with its error; what went before
// stays gone, what comes after stays in place.
TEST(RemoveTree, FileInUseStopsTheRemovalAfterFiftyAttempts) {
  TempFolder temp;
  fs::path tree = temp.path() / L"Permissions";
  fs::create_directories(tree / L"sub");
  for (const wchar_t* name : {L"a1", L"a2", L"held", L"z1", L"z2"}) write_file(tree / name, "x");
  write_file(tree / L"sub" / L"inner", "x");
  const std::vector<std::wstring> order = listing(tree);

  HANDLE held = CreateFileW((tree / L"held").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  quorvane::platform::Status<quorvane::platform::SystemError> result = quorvane::platform::Unit{};
  int attempts = 0, yields = 0;
  std::vector<DWORD> sleeps;
  {
    OpenCounter opens(L"\\held");
    WaitCounter waits;
    ASSERT_TRUE(waits.active());
    result = remove_tree(tree);
    attempts = opens.count();
    yields = waits.yields();
    sleeps = waits.sleeps();
  }
  CloseHandle(held);

  EXPECT_EQ(outcome(result), os_error_text(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(attempts, 50);
  EXPECT_EQ(yields, 49) << "one yield between each two attempts";
  EXPECT_EQ(sleeps, std::vector<DWORD>{}) << "no sleep between attempts";
  expect_stopped_at(tree, order, L"held");
  EXPECT_TRUE(fs::is_directory(tree));
}

// A folder held open elsewhere for listing, without delete sharing, may be
// listed but not deleted: everything below it goes first, then its own
// delete fails and stops the removal there.
TEST(RemoveTree, AFolderThatCannotBeDeletedIsEmptiedFirst) {
  struct Case {
    const char* what;
    const wchar_t* held;  // below the tree; empty: the tree's own folder
  };
  const std::vector<Case> cases = {{"a folder inside", L"sub"}, {"the folder itself", L""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    fs::path tree = temp.path() / L"Permissions";
    fs::create_directories(tree / L"sub" / L"deeper");
    for (const wchar_t* name : {L"a1", L"z1"}) write_file(tree / name, "x");
    write_file(tree / L"sub" / L"inner", "x");
    write_file(tree / L"sub" / L"deeper" / L"leaf", "x");
    const std::vector<std::wstring> order = listing(tree);
    const fs::path held_path = std::wstring_view(c.held).empty() ? tree : tree / c.held;

    HANDLE held = CreateFileW(held_path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    quorvane::platform::Status<quorvane::platform::SystemError> result = quorvane::platform::Unit{};
    int yields = 0;
    {
      WaitCounter waits;
      result = remove_tree(tree);
      yields = waits.yields();
      EXPECT_EQ(waits.sleeps(), std::vector<DWORD>{});
    }
    CloseHandle(held);

    EXPECT_EQ(outcome(result), os_error_text(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(yields, 49);
    EXPECT_TRUE(fs::is_directory(held_path));
    EXPECT_TRUE(fs::is_empty(held_path));
    if (held_path != tree) expect_stopped_at(tree, order, c.held);
  }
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
      {L"folder", true},           {L"file", true},  {L"locked", true}, {L"absent", false},
      {LR"(absent\below)", false}, {L"fil?", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(quorvane::platform_test::utf8(c.name));
    EXPECT_EQ(quorvane::platform::path_exists(temp.path() / c.name), c.exists);
  }
  CloseHandle(locked);
}

// Records, while it lives, the delete disposition each call of this program
// asks for ("newer 0x13": the extended call with its flags; "classic": the
// old one). `newer_offered` says whether the extended call is there: where
// it is, as on recent Windows, the stand-in does the delete itself, the
// classic way, since wine refuses the extended call (87).
class DispositionRecorder {
 public:
  explicit DispositionRecorder(bool newer_offered) : hook_("kernel32.dll", "SetFileInformationByHandle", &recording) {
    newer_offered_ = newer_offered;
    asked_.clear();
    real_ = hook_.real();
  }
  bool active() const { return hook_.active(); }
  const std::vector<std::string>& asked() const { return asked_; }

 private:
  static BOOL WINAPI recording(HANDLE h, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID info, DWORD size) {
    if (static_cast<int>(kind) == 21 /* FileDispositionInfoEx */ && size >= sizeof(DWORD)) {
      const DWORD flags = *static_cast<const DWORD*>(info);
      char text[32];
      std::snprintf(text, sizeof text, "newer 0x%lx", static_cast<unsigned long>(flags));
      asked_.emplace_back(text);
      if (!newer_offered_) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      FILE_DISPOSITION_INFO classic{(flags & 0x1) != 0};
      return real_(h, FileDispositionInfo, &classic, sizeof classic);
    }
    if (kind == FileDispositionInfo) {
      asked_.emplace_back(static_cast<const FILE_DISPOSITION_INFO*>(info)->DeleteFile ? "classic" : "classic, keep");
    }
    return real_(h, kind, info, size);
  }
  ImportHook<decltype(&SetFileInformationByHandle)> hook_;
  static inline bool newer_offered_ = true;
  static inline std::vector<std::string> asked_;
  static inline decltype(&SetFileInformationByHandle) real_ = nullptr;
};

// Every delete asks for the entry to go at once (POSIX semantics) and
// regardless of the read-only attribute; where the system refuses that call,
// the removal asks once and then deletes the classic way.
TEST(RemoveTree, EachDeleteAsksTheSystemForTheNewerDispositionFirst) {
  struct Case {
    const char* what;
    bool newer_offered;
    std::vector<std::string> asked;
  };
  const std::string newer = "newer 0x13";  // delete, POSIX semantics, ignore the read-only attribute
  const std::vector<Case> cases = {
      {"offered, as on recent Windows", true, std::vector<std::string>(5, newer)},
      {"refused, as by wine", false, {newer, "classic", "classic", "classic", "classic", "classic"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    fs::path tree = temp.path() / L"Permissions";
    fs::create_directories(tree / L"sub");
    write_file(tree / L"a", "x");
    write_file(tree / L"b", "x");
    write_file(tree / L"sub" / L"inner", "x");  // five entries with the folders
    quorvane::platform::Status<quorvane::platform::SystemError> result = quorvane::platform::Unit{};
    std::vector<std::string> asked;
    {
      DispositionRecorder recorder(c.newer_offered);
      ASSERT_TRUE(recorder.active());
      result = remove_tree(tree);
      asked = recorder.asked();
    }
    EXPECT_EQ(outcome(result), "ok");
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_EQ(asked, c.asked);
  }
}

// Makes every open of a path ending in `suffix` fail with `error` while it
// lives, as a folder that denies access or is in use would.
class FailingOpen {
 public:
  FailingOpen(std::wstring suffix, DWORD error) : hook_("kernel32.dll", "CreateFileW", &failing) {
    suffix_ = std::move(suffix);
    error_ = error;
    real_ = hook_.real();
  }
  bool active() const { return hook_.active(); }

 private:
  static HANDLE WINAPI failing(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE from) {
    if (name != nullptr && std::wstring_view(name).ends_with(suffix_)) {
      SetLastError(error_);
      return INVALID_HANDLE_VALUE;
    }
    return real_(name, access, share, security, disposition, flags, from);
  }
  ImportHook<decltype(&CreateFileW)> hook_;
  static inline std::wstring suffix_;
  static inline DWORD error_ = 0;
  static inline decltype(&CreateFileW) real_ = nullptr;
};

// When the path cannot be opened because access is denied or it is in use,
// its entry in the parent's listing answers; any other failure of the open
// counts as absent.
TEST(PathExists, ARefusedOpenIsAnsweredFromTheParentsListing) {
  TempFolder temp;
  fs::create_directory(temp.path() / L"folder");
  write_file(temp.path() / L"file", "x");
  struct Case {
    const wchar_t* name;
    DWORD open_error;
    bool exists;
  };
  const std::vector<Case> cases = {
      {L"folder", ERROR_ACCESS_DENIED, true},      {L"file", ERROR_ACCESS_DENIED, true},
      {L"folder", ERROR_SHARING_VIOLATION, true},  {L"file", ERROR_SHARING_VIOLATION, true},
      {L"absent", ERROR_ACCESS_DENIED, false},     {L"absent", ERROR_SHARING_VIOLATION, false},
      {L"folder", ERROR_INVALID_PARAMETER, false}, {L"file", ERROR_CANT_ACCESS_FILE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(
        quorvane::platform_test::utf8(std::wstring(c.name) + L", open error " + std::to_wstring(c.open_error)));
    bool exists = false;
    {
      FailingOpen refused(std::wstring(L"\\") + c.name, c.open_error);
      ASSERT_TRUE(refused.active());
      exists = quorvane::platform::path_exists(temp.path() / c.name);
    }
    EXPECT_EQ(exists, c.exists);
  }
}

// Wine opens a Unix symbolic link as its target even when the entry itself
// is asked for, and deleting through that handle deletes the target; the
// link's folder still lists it as a reparse point. The removal touches
// neither the link nor its target there, and says so ("not supported").
TEST(RemoveTree, AUnixLinkIsNotFollowedIntoItsTarget) {
  struct Case {
    const char* what;
    bool at_the_path;   // the link is the tree itself, or inside it
    bool target_empty;  // an empty folder would be deleted as the link
  };
  const std::vector<Case> cases = {
      {"at the path, to a folder with files", true, false},
      {"at the path, to an empty folder", true, true},
      {"inside the tree, to a folder with files", false, false},
      {"inside the tree, to an empty folder", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    const fs::path canary = temp.path() / L"canary";
    fs::create_directories(canary);
    if (!c.target_empty) {
      fs::create_directories(canary / L"inner");
      write_file(canary / L"inner" / L"kept.txt", "kept");
    }
    const fs::path tree = temp.path() / L"Permissions";
    if (!c.at_the_path) fs::create_directories(tree);
    const fs::path link = c.at_the_path ? tree : tree / L"link";
    if (!quorvane::platform_test::make_unix_link(link, canary)) GTEST_SKIP() << "no Unix links here: not under wine";

    EXPECT_EQ(outcome(remove_tree(tree)), os_error_text(ERROR_NOT_SUPPORTED));
    EXPECT_TRUE(fs::is_directory(canary));
    if (!c.target_empty) {
      EXPECT_EQ(quorvane::platform_test::read_file(canary / L"inner" / L"kept.txt"), "kept");
    }
    EXPECT_TRUE(quorvane::platform_test::listed(link)) << "the link is still there";
    EXPECT_TRUE(quorvane::platform_test::remove_unix_link(link));
  }
}

}  // namespace
