#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/known_folders.hpp"

namespace {

// Sets or unsets a variable for the life of the object, then restores it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(RoamingAppDataFolder, ComesFromTheDataHomeOrTheHomeFolder) {
  struct Case {
    const char* data_home;  // nullptr: unset
    const char* home;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"/data/home", "/home/user", "/data/home"},
      {"/data/home", nullptr, "/data/home"},
      {nullptr, "/home/user", "/home/user/.local/share"},
      {"", "/home/user", "/home/user/.local/share"},
      {"relative/data", "/home/user", "/home/user/.local/share"},
      {nullptr, "/", "/.local/share"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
      {"relative/data", "relative/home", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.data_home ? c.data_home : "(unset)") +
                 " HOME=" + (c.home ? c.home : "(unset)"));
    ScopedVariable data_home("XDG_DATA_HOME", c.data_home);
    ScopedVariable home("HOME", c.home);
    auto folder = platform::roaming_app_data_folder();
    ASSERT_EQ(folder.has_value(), c.expected.has_value());
    if (folder) {
      EXPECT_EQ(folder->string(), *c.expected);
    }
  }
}

}  // namespace
