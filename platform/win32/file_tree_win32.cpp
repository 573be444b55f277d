// Existence test and tree removal.
//
// The removal opens every entry itself (FILE_FLAG_OPEN_REPARSE_POINT), never
// the target of a link; a link or junction anywhere is deleted as an entry
// and never entered. Where the open follows a link all the same (wine does
// for a Unix symbolic link: the handle shows a plain folder, while the
// parent's listing marks the entry a reparse point), the handle is the
// target's, and deleting through it would delete the target: such an entry
// is refused (ERROR_NOT_SUPPORTED) and both stay. A folder is opened to be listed without delete access,
// so one that may be listed but not deleted is still emptied before its own
// delete fails; delete access is asked for only to delete, through a handle
// of its own. Each folder on the way down stays open for listing without
// delete sharing, so it cannot be renamed or swapped for a link while the
// entries below it are worked on. No attribute is ever changed.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_tree.hpp"

namespace quorvane::platform {
namespace {

// Attempts at an entry that is in use or a folder not yet empty.
constexpr int kAttempts = 50;

Err<SystemError> os_error(DWORD code) { return Err{SystemError{static_cast<int>(code)}}; }

// The extended disposition (Windows 10 1809 on), which headers declare only
// for that target; its values are fixed by the system's interface.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD kDispositionDelete = 0x1;
constexpr DWORD kDispositionPosixSemantics = 0x2;
constexpr DWORD kDispositionIgnoreReadOnly = 0x10;
struct DispositionEx {
  DWORD flags;
};

bool is_retryable(DWORD code) { return code == ERROR_SHARING_VIOLATION || code == ERROR_DIR_NOT_EMPTY; }
bool is_vanished(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  Handle(Handle&& other) noexcept : h_(other.h_) { other.h_ = INVALID_HANDLE_VALUE; }
  Handle& operator=(Handle&& other) noexcept {
    std::swap(h_, other.h_);
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { close(); }
  void close() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

// The path in its long form (\\?\...), so deep trees are not cut off at MAX_PATH.
std::wstring long_form(const std::filesystem::path& path) {
  std::wstring given = path.wstring();
  if (given.rfind(LR"(\\?\)", 0) == 0 || given.empty()) return given;
  DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return given;
  std::wstring full(needed, L'\0');
  DWORD n = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
  if (n == 0 || n >= needed) return given;
  full.resize(n);
  if (full.rfind(LR"(\\.\)", 0) == 0) return full;  // a device path
  if (full.rfind(LR"(\\)", 0) == 0) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

std::wstring join(const std::wstring& folder, const std::wstring& name) {
  std::wstring out = folder;
  if (!out.empty() && out.back() != L'\\') out += L'\\';
  out += name;
  return out;
}

void yield_processor() {
  if (!SwitchToThread()) Sleep(0);
}

struct Entry {
  std::wstring name;
  DWORD attributes;
};

bool is_plain_folder(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

bool is_reparse_point(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// Whether the last part of `path` holds a wildcard, which a search by name
// would take for a pattern; no entry's name can hold one.
bool has_wildcard_name(const std::wstring& path) {
  auto slash = path.find_last_of(L"\\/");
  return path.find_first_of(L"*?", slash == std::wstring::npos ? 0 : slash + 1) != std::wstring::npos;
}

// The entry at `path` as its parent folder's listing shows it, when that
// listing can be read.
std::optional<WIN32_FIND_DATAW> listed_entry(const std::wstring& path) {
  if (has_wildcard_name(path)) return std::nullopt;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return found;
}

enum class Purpose { list, remove };

// Opens the entry itself. To list a folder: no delete access, and no delete
// sharing, which keeps it where it is while it is open. To delete an entry:
// delete access, sharing everything.
Handle open_entry(const std::wstring& path, Purpose purpose) {
  const bool listing = purpose == Purpose::list;
  DWORD access = FILE_READ_ATTRIBUTES | SYNCHRONIZE | (listing ? FILE_LIST_DIRECTORY : DELETE);
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (listing ? 0 : FILE_SHARE_DELETE);
  return Handle(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// Opens a folder to be listed, with the retries for a folder in use; the
// last error otherwise.
DWORD open_for_listing(const std::wstring& path, Handle& out) {
  for (int attempt = 1;; ++attempt) {
    out = open_entry(path, Purpose::list);
    if (out.valid()) return ERROR_SUCCESS;
    DWORD error = GetLastError();
    if (!is_retryable(error) || attempt == kAttempts) return error;
    yield_processor();
  }
}

DWORD attributes_of(HANDLE h, DWORD& attributes) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) return GetLastError();
  attributes = info.dwFileAttributes;
  return ERROR_SUCCESS;
}

// Every entry of the open folder, "." and ".." left out.
DWORD list_folder(HANDLE folder, std::vector<Entry>& entries) {
  std::vector<std::uint64_t> buffer(64 * 1024 / sizeof(std::uint64_t));
  auto buffer_bytes = static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t));
  FILE_INFO_BY_HANDLE_CLASS kind = FileFullDirectoryRestartInfo;
  for (;;) {
    if (!GetFileInformationByHandleEx(folder, kind, buffer.data(), buffer_bytes)) {
      DWORD error = GetLastError();
      if (error == ERROR_NO_MORE_FILES || error == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
      return error;
    }
    kind = FileFullDirectoryInfo;
    const auto* at = reinterpret_cast<const unsigned char*>(buffer.data());
    for (;;) {
      const auto* info = reinterpret_cast<const FILE_FULL_DIR_INFO*>(at);
      std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") entries.push_back(Entry{std::move(name), info->FileAttributes});
      if (info->NextEntryOffset == 0) break;
      at += info->NextEntryOffset;
    }
  }
}

class Remover {
 public:
  // Deletes the entry at `path`, a file, a link or an emptied folder, through
  // a handle opened for that, with the retries for an entry in use or a
  // folder not yet empty. An entry that has vanished counts as deleted. A
  // link (`is_link`: listed as a reparse point) goes only through a handle
  // that is the link's own.
  DWORD delete_entry(const std::wstring& path, bool is_link) {
    for (int attempt = 1;; ++attempt) {
      DWORD error = ERROR_SUCCESS;
      Handle h = open_entry(path, Purpose::remove);
      if (!h.valid()) {
        error = GetLastError();
        if (is_vanished(error)) return ERROR_SUCCESS;
      } else if (is_link) {
        DWORD attributes = 0;
        error = attributes_of(h.get(), attributes);
        if (error == ERROR_SUCCESS && !is_reparse_point(attributes)) return ERROR_NOT_SUPPORTED;  // the target's
        if (error == ERROR_SUCCESS) error = mark_for_deletion(h.get());
      } else {
        error = mark_for_deletion(h.get());
      }
      if (error == ERROR_SUCCESS || !is_retryable(error) || attempt == kAttempts) return error;
      h.close();
      yield_processor();
    }
  }

 private:
  // Marks the open entry for deletion; it goes when the handle is closed. A
  // read-only file goes only where the file system deletes it regardless of
  // that attribute; elsewhere its refusal stands.
  DWORD mark_for_deletion(HANDLE h) {
    if (posix_semantics_) {
      // Gone from its folder at once, read-only or not, where the file system allows.
      DispositionEx info{kDispositionDelete | kDispositionPosixSemantics | kDispositionIgnoreReadOnly};
      if (SetFileInformationByHandle(h, kFileDispositionInfoEx, &info, sizeof info)) return ERROR_SUCCESS;
      DWORD error = GetLastError();
      if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION) {
        return error;
      }
      posix_semantics_ = false;  // not offered here: the classic way from now on
    }
    FILE_DISPOSITION_INFO classic{TRUE};
    if (SetFileInformationByHandle(h, FileDispositionInfo, &classic, sizeof classic)) return ERROR_SUCCESS;
    return GetLastError();
  }

  bool posix_semantics_ = true;
};

// A folder being emptied: its listing handle, path and listing.
struct Level {
  Handle handle;
  std::wstring path;
  std::vector<Entry> entries;
  std::size_t next = 0;
};

}  // namespace

bool path_exists(const std::filesystem::path& path) noexcept {
  try {
    std::wstring target = long_form(path);
    Handle h(CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (h.valid()) {
      BY_HANDLE_FILE_INFORMATION info{};
      return GetFileInformationByHandle(h.get(), &info) != 0;
    }
    DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return false;
    // Cannot be opened: answer from its entry in the parent's listing. A
    // wildcard would match other entries, and names cannot hold one anyway.
    std::optional<WIN32_FIND_DATAW> found = listed_entry(target);
    if (!found) return false;
    // A symbolic link that could not be followed does not count.
    bool link = is_reparse_point(found->dwFileAttributes) && found->dwReserved0 == IO_REPARSE_TAG_SYMLINK;
    return !link;
  } catch (...) {
    return false;
  }
}

Status<SystemError> remove_tree(const std::filesystem::path& path) {
  Remover remover;
  Level root;
  root.path = long_form(path);
  if (DWORD error = open_for_listing(root.path, root.handle); error != ERROR_SUCCESS) return os_error(error);
  DWORD attributes = 0;
  if (DWORD error = attributes_of(root.handle.get(), attributes); error != ERROR_SUCCESS) return os_error(error);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return os_error(ERROR_DIRECTORY);
  if (is_reparse_point(attributes)) {
    // A link to a folder: the link goes, its target stays.
    root.handle.close();
    if (DWORD error = remover.delete_entry(root.path, true); error != ERROR_SUCCESS) return os_error(error);
    return Unit{};
  }
  if (auto listed = listed_entry(root.path); listed && is_reparse_point(listed->dwFileAttributes)) {
    // Listed as a link, opened as a plain folder: the open went through to the target.
    return os_error(ERROR_NOT_SUPPORTED);
  }
  if (DWORD error = list_folder(root.handle.get(), root.entries); error != ERROR_SUCCESS) return os_error(error);

  std::vector<Level> stack;
  stack.push_back(std::move(root));
  while (!stack.empty()) {
    Level& current = stack.back();
    if (current.next == current.entries.size()) {
      // Everything below is gone: the folder itself goes.
      current.handle.close();
      DWORD error = remover.delete_entry(current.path, false);
      stack.pop_back();
      if (error != ERROR_SUCCESS) return os_error(error);
      continue;
    }
    const Entry& entry = current.entries[current.next++];
    std::wstring child = join(current.path, entry.name);
    if (!is_plain_folder(entry.attributes)) {
      if (DWORD error = remover.delete_entry(child, is_reparse_point(entry.attributes)); error != ERROR_SUCCESS) {
        return os_error(error);
      }
      continue;
    }
    Level level;
    level.path = std::move(child);
    if (DWORD error = open_for_listing(level.path, level.handle); error != ERROR_SUCCESS) {
      if (is_vanished(error)) continue;
      return os_error(error);
    }
    if (DWORD error = attributes_of(level.handle.get(), attributes); error != ERROR_SUCCESS) return os_error(error);
    if (!is_plain_folder(attributes)) {
      // Changed since it was listed: deleted as an entry, not entered.
      level.handle.close();
      if (DWORD error = remover.delete_entry(level.path, is_reparse_point(attributes)); error != ERROR_SUCCESS) {
        return os_error(error);
      }
      continue;
    }
    if (DWORD error = list_folder(level.handle.get(), level.entries); error != ERROR_SUCCESS) return os_error(error);
    stack.push_back(std::move(level));
  }
  return Unit{};
}

}  // namespace quorvane::platform
