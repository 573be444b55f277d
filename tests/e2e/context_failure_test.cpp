// A context that fails to build: the thread's report, one fixed line, 101, no window.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "shell/shell_name.hpp"
#include "tests/e2e/child_process.hpp"
#include "tests/e2e/x11_window.hpp"

namespace {

using namespace std::chrono_literals;

TEST(ContextFailureClient, ReportThenOneLineThen101) {
  e2e::TempHome home;
  e2e::Child client(CONTEXT_FAILURE_CLIENT, home.environment(), home.path() / "stderr");
  auto status = client.wait(30s);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 101);

  std::string err = e2e::read_file(home.path() / "stderr");
  const std::string report_head = "thread '" + std::string(trellis::kContextThreadName) + "' panicked at ";
  EXPECT_TRUE(err.starts_with(report_head)) << err;
  ASSERT_TRUE(err.ends_with(trellis::kContextFailureLine)) << err;
  EXPECT_EQ(trellis::kContextFailureLine.size(), 55u);
  std::string report = err.substr(0, err.size() - trellis::kContextFailureLine.size());
  EXPECT_NE(report.find("\ncalled `Result::unwrap()` on an `Err` value: "), std::string::npos) << report;
  // The line comes once, after the report.
  EXPECT_EQ(report.find(trellis::kContextFailureLine), std::string::npos);

  if (std::getenv("DISPLAY") != nullptr) {
    e2e::Display display;
    EXPECT_TRUE(display.find_by_title("Quorvane").empty());
  }
}

TEST(ContextFailureClient, SameStatusWithoutStandardError) {
  e2e::TempHome home;
  e2e::Child client(CONTEXT_FAILURE_CLIENT, home.environment(), {}, /*close_stderr=*/true);
  auto status = client.wait(30s);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 101);
}

}  // namespace
