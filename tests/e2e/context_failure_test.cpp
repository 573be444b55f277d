// A context that fails to build: the thread's report, one fixed line, 101, no window.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "shell/shell_name.hpp"
#include "tests/e2e/child_process.hpp"
#include "tests/e2e/x11_window.hpp"

namespace {

using namespace std::chrono_literals;

// Line `number` (from 1) of a file below the source root.
std::string source_line(const std::string& relative_path, unsigned long number) {
  // Skips `number - 1` lines, so number 1 reads the first; a missing file or a line past the end
  // gives an empty string.
  std::ifstream file(std::string(QUORVANE_SOURCE_ROOT) + "/" + relative_path);
  for (unsigned long i = 1; i < number; ++i) file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  std::string line;
  return std::getline(file, line) ? line : std::string();
}

TEST(ContextFailureClient, ReportThenOneLineThen101) {
  e2e::TempHome home;
  // The client runs with a throw-away home, and its standard error goes to a file that is read
  // once it ends.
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
  // The report is everything before the fixed final line, which is 55 characters long.
  std::string report = err.substr(0, err.size() - trellis::kContextFailureLine.size());
  EXPECT_NE(report.find("\ncalled `Result::unwrap()` on an `Err` value: "), std::string::npos) << report;

  // The place is where `run` declares the context, its file relative to the
  // source root: "src/run.cpp:<line>:<column>:".
  ASSERT_TRUE(report.starts_with(report_head + "src/run.cpp:")) << report;
  unsigned long line = 0;
  unsigned long column = 0;
  char colon = 0;
  // Adding 12 skips "src/run.cpp:", leaving "<line>:<column>:..." for the stream to read as a
  // number, a colon and a number.
  std::istringstream place(report.substr(report_head.size() + 12));
  ASSERT_TRUE(place >> line >> colon >> column && colon == ':') << report;
  // The report's whole first line must be just the place, with nothing between the column and its
  // colon.
  EXPECT_EQ(report.substr(report_head.size(), report.find('\n') - report_head.size()),
            "src/run.cpp:" + std::to_string(line) + ":" + std::to_string(column) + ":");
  const std::string declaration = source_line("src/run.cpp", line);
  const auto at = declaration.find("context = declare_context(");
  ASSERT_NE(at, std::string::npos) << "line " << line << ": " << declaration;
  // The column counts from 1 and `at` from 0, so this holds when the column falls at or after the
  // start of the declaration.
  EXPECT_GT(column, at) << declaration;
  EXPECT_LE(column, declaration.size()) << declaration;
  // The place must be relative, with no absolute source path anywhere in the output.
  EXPECT_EQ(err.find(QUORVANE_SOURCE_ROOT), std::string::npos) << err;
  // The line comes once, after the report.
  EXPECT_EQ(report.find(trellis::kContextFailureLine), std::string::npos);

  // The window check runs only when a display is available.
  if (std::getenv("DISPLAY") != nullptr) {
    e2e::Display display;
    EXPECT_TRUE(display.find_by_title("Quorvane").empty());
  }
}

TEST(ContextFailureClient, SameStatusWithoutStandardError) {
  e2e::TempHome home;
  // With standard error closed, the client still ends with 101.
  e2e::Child client(CONTEXT_FAILURE_CLIENT, home.environment(), {}, /*close_stderr=*/true);
  auto status = client.wait(30s);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 101);
}

}  // namespace
