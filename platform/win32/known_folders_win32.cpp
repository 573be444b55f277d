#include <windows.h>
// After windows.h:
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/known_folders.hpp"

namespace quorvane::platform {
namespace {

std::optional<std::filesystem::path> known_folder(const KNOWNFOLDERID& id) {
  PWSTR text = nullptr;
  HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &text);
  std::optional<std::filesystem::path> folder;
  // Only S_OK counts: any other answer, even a success code, gives no folder.
  if (result == S_OK) folder.emplace(std::wstring(text, static_cast<std::size_t>(lstrlenW(text))));
  // The buffer is released whatever the answer (freeing nullptr is allowed).
  CoTaskMemFree(text);
  return folder;
}

}  // namespace

std::optional<std::filesystem::path> roaming_app_data_folder() { return known_folder(FOLDERID_RoamingAppData); }

std::optional<std::filesystem::path> local_app_data_folder() { return known_folder(FOLDERID_LocalAppData); }

}  // namespace quorvane::platform
