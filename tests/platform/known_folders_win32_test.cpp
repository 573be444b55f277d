#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/known_folders.hpp"

namespace {

// The environment variable the system sets for the folder at log-on.
std::wstring system_variable(const wchar_t* name) {
  wchar_t value[32768];
  DWORD n = GetEnvironmentVariableW(name, value, 32768);
  return n > 0 && n < 32768 ? std::wstring(value, n) : std::wstring();
}

// Each folder is the one the system names for it, an existing absolute
// folder, and not the other one: the two must never be mixed up.
TEST(UserFolders, AreTheSystemsRoamingAndLocalFolders) {
  struct Case {
    const char* what;
    std::optional<std::filesystem::path> (*get)();
    const wchar_t* variable;
    const wchar_t* other_variable;
  };
  const std::vector<Case> cases = {
      {"roaming", quorvane::platform::roaming_app_data_folder, L"APPDATA", L"LOCALAPPDATA"},
      {"local", quorvane::platform::local_app_data_folder, L"LOCALAPPDATA", L"APPDATA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring expected = system_variable(c.variable);
    const std::wstring other = system_variable(c.other_variable);
    ASSERT_FALSE(expected.empty());
    ASSERT_NE(expected, other);
    auto folder = c.get();
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->is_absolute());
    EXPECT_EQ(CompareStringOrdinal(folder->c_str(), -1, expected.c_str(), -1, TRUE), CSTR_EQUAL)
        << folder->string() << " is not the folder named by the environment";
    DWORD attributes = GetFileAttributesW(folder->c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(folder->wstring().back(), L'\0');
  }
}

}  // namespace
