#include <windows.h>

#include <array>
#include <string>

#include "shell/runtime/win32/webview2_runtime.hpp"

namespace trellis::runtime::win32 {
namespace {

// The "pv" value under `root`\`path`, or nothing when it cannot be read.
std::optional<std::wstring> read_pv(HKEY root, const std::wstring& path) {
  DWORD bytes = 0;
  if (RegGetValueW(root, path.c_str(), L"pv", RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(root, path.c_str(), L"pv", RRF_RT_REG_SZ, nullptr, value.data(), &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.resize(wcsnlen(value.c_str(), value.size()));
  return value;
}

}  // namespace

bool is_installed_version(std::wstring_view pv) noexcept { return !pv.empty() && pv != L"0.0.0.0"; }

std::optional<std::wstring> installed_webview2_version() {
  const std::wstring client(kWebView2ClientKey);
  struct Place {
    HKEY root;
    std::wstring path;
  };
  // Per machine: the 32-bit registry view on 64-bit Windows, then the
  // native view of 32-bit Windows; then the current user.
  const std::array<Place, 3> places = {{
      {HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\" + client},
      {HKEY_LOCAL_MACHINE, L"SOFTWARE\\" + client},
      {HKEY_CURRENT_USER, L"Software\\" + client},
  }};
  for (const Place& place : places) {
    if (auto pv = read_pv(place.root, place.path); pv && is_installed_version(*pv)) return pv;
  }
  return std::nullopt;
}

}  // namespace trellis::runtime::win32
