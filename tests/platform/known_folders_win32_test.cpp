#include <windows.h>

#include <gtest/gtest.h>

#include "platform/known_folders.hpp"

namespace {

TEST(RoamingAppDataFolder, IsAnExistingAbsoluteFolder) {
  auto folder = platform::roaming_app_data_folder();
  ASSERT_TRUE(folder);
  EXPECT_TRUE(folder->is_absolute());
  DWORD attributes = GetFileAttributesW(folder->c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_NE(folder->wstring().back(), L'\0');
}

}  // namespace
