// Finding an installed WebView2 runtime through its EdgeUpdate client key.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "shell/runtime/backend.hpp"
#include "shell/runtime/win32/webview2_runtime.hpp"

namespace {

using trellis::runtime::win32::installed_webview2_version;
using trellis::runtime::win32::is_installed_version;
using trellis::runtime::win32::kWebView2ClientKey;

// The per-user key, set for one test and removed after it.
class PerUserRuntimeKey : public testing::Test {
 protected:
  // The client key under the current user's Software tree; SetUp and TearDown delete the whole
  // tree so no test sees a version left by another test or an earlier run.
  const std::wstring path_ = L"Software\\" + std::wstring(kWebView2ClientKey);
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }
  void set_pv(const std::wstring& pv) {
    // REG_SZ sizes are in bytes and include the terminating null: for 120.0.2210.91 that is 13
    // characters plus one, times 2 bytes of wchar_t, so 28.
    const auto bytes = static_cast<DWORD>((pv.size() + 1) * sizeof(wchar_t));
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, path_.c_str(), L"pv", REG_SZ, pv.c_str(), bytes), ERROR_SUCCESS);
  }
};

TEST(WebView2Runtime, AVersionNamesAnInstalledRuntimeUnlessEmptyOrZero) {
  EXPECT_TRUE(is_installed_version(L"120.0.2210.91"));
  EXPECT_TRUE(is_installed_version(L"1.0.0.0"));
  EXPECT_FALSE(is_installed_version(L""));
  EXPECT_FALSE(is_installed_version(L"0.0.0.0"));
}

TEST_F(PerUserRuntimeKey, NoKeyMeansNoRuntime) { EXPECT_EQ(installed_webview2_version(), std::nullopt); }

TEST_F(PerUserRuntimeKey, ThePerUserVersionIsFound) {
  set_pv(L"120.0.2210.91");
  EXPECT_EQ(installed_webview2_version(), std::wstring(L"120.0.2210.91"));
}

TEST_F(PerUserRuntimeKey, AnEmptyOrZeroVersionIsNoRuntime) {
  // The same key is rewritten for each value, so each check sees only the pv just set.
  for (const wchar_t* pv : {L"", L"0.0.0.0"}) {
    set_pv(pv);
    EXPECT_EQ(installed_webview2_version(), std::nullopt) << "pv=" << std::string(pv, pv + wcslen(pv));
  }
}

TEST(WebView2Runtime, AssetsAreServedFromTheWebView2Origin) {
  EXPECT_EQ(trellis::runtime::asset_origin(), "http://trellis.localhost");
}

}  // namespace
