#include <windows.h>
// After windows.h:
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/known_folders.hpp"

namespace platform {

std::optional<std::filesystem::path> roaming_app_data_folder() {
  PWSTR text = nullptr;
  HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &text);
  std::optional<std::filesystem::path> folder;
  // Only S_OK counts: any other answer, even a success code, gives no folder.
  if (result == S_OK) folder.emplace(std::wstring(text, static_cast<std::size_t>(lstrlenW(text))));
  // The buffer is released whatever the answer (freeing nullptr is allowed).
  CoTaskMemFree(text);
  return folder;
}

}  // namespace platform
