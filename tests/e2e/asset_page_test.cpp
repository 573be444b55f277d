// The placeholder page on the asset origin, as a person would see it: a
// window pointed at "trellis://localhost/..." shows "Chargement de
// Quorvane…" centred on the page's dark background, whatever the path.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "tests/e2e/child_process.hpp"

namespace {

using namespace std::chrono_literals;

std::map<std::string, std::string> parse_report(const std::string& text) {
  std::map<std::string, std::string> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return out;
}

std::vector<int> numbers(const std::string& text) {
  std::vector<int> out;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, ',');) out.push_back(std::stoi(part));
  return out;
}

int channel(const std::string& hex, int i) {
  return std::stoi(hex.substr(static_cast<std::size_t>(i) * 2, 2), nullptr, 16);
}

// Runs the host on `address`; its report, once it has quit by itself.
std::map<std::string, std::string> open_in_host(const std::string& address) {
  e2e::TempHome home;
  const auto report = home.path() / "report";
  auto env = home.environment();
  env.push_back("ASSET_PAGE_PATH=" + address);
  env.push_back("ASSET_PAGE_REPORT=" + report.string());
  e2e::Child host(ASSET_PAGE_HOST, env, home.path() / "stderr");
  const auto status = host.wait(90s);
  EXPECT_TRUE(status.has_value()) << "the host did not finish";
  const std::string text = e2e::read_file(report);
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << text << e2e::read_file(home.path() / "stderr");
  auto r = parse_report(text);
  EXPECT_EQ(r.count("timeout"), 0U) << text;
  r["report"] = text;
  return r;
}

struct PathCase {
  const char* name;
  const char* path;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.path; }

class AssetPage : public testing::TestWithParam<PathCase> {};

TEST_P(AssetPage, ShowsThePlaceholderCentredOnItsBackground) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (Xvfb)";
  auto r = open_in_host(GetParam().path);
  if (HasFailure()) return;
  const std::string& text = r["report"];
  // What the page is.
  EXPECT_EQ(r["href"], std::string("trellis://localhost") + GetParam().path);
  EXPECT_EQ(r["title"], "Quorvane");
  EXPECT_EQ(r["text"], "Chargement de Quorvane\u2026");
  EXPECT_EQ(r["lang"], "fr");
  EXPECT_EQ(r["background"], "rgb(26, 28, 31)");
  EXPECT_EQ(r["secure"], "true");

  // What the screen shows: the background to the corners...
  ASSERT_TRUE(r.count("size")) << text;
  EXPECT_EQ(r["corners"], "1a1c1f,1a1c1f,1a1c1f,1a1c1f");
  // ...and one line of light text in the middle.
  const auto size = r["size"];
  const int w = std::stoi(size.substr(0, size.find('x')));
  const int h = std::stoi(size.substr(size.find('x') + 1));
  const auto box = numbers(r["ink_box"]);
  ASSERT_EQ(box.size(), 4U);
  EXPECT_GT(std::stoi(r["ink_pixels"]), 100) << text;
  EXPECT_NEAR((box[0] + box[2]) / 2.0, w / 2.0, w * 0.03) << text;
  EXPECT_NEAR((box[1] + box[3]) / 2.0, h / 2.0, h * 0.05) << text;
  EXPECT_LT(box[2] - box[0], w / 2) << text;
  EXPECT_LT(box[3] - box[1], 40) << text;
  const std::string bright = r["ink_brightest"];
  ASSERT_EQ(bright.size(), 6U);
  const std::string want = "e8ebf2";
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(channel(bright, i), channel(want, i), 16) << bright;
}

// Every path, also one whose escapes do not decode.
INSTANTIATE_TEST_SUITE_P(EveryPath, AssetPage,
                         testing::Values(PathCase{"Root", "/"}, PathCase{"Index", "/index.html"},
                                         PathCase{"Unknown", "/no/such/page"}, PathCase{"BadEscape", "/%zz"},
                                         PathCase{"BadEscapeInside", "/bad%zzescape"}, PathCase{"LoneEscape", "/a%"}),
                         [](const testing::TestParamInfo<PathCase>& param) { return std::string(param.param.name); });

// Another host or a port on the asset scheme is not the asset origin: the
// engine gets an empty "not found" answer, and the page is blank.
class OtherOrigin : public testing::TestWithParam<PathCase> {};

TEST_P(OtherOrigin, GetsNothing) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (Xvfb)";
  auto r = open_in_host(GetParam().path);
  if (HasFailure()) return;
  EXPECT_EQ(r["href"], GetParam().path) << r["report"];
  EXPECT_EQ(r["title"], "") << r["report"];
  EXPECT_EQ(r["text"], "") << r["report"];
}

INSTANTIATE_TEST_SUITE_P(OnTheAssetScheme, OtherOrigin,
                         testing::Values(PathCase{"OtherHost", "trellis://elsewhere/index.html"},
                                         PathCase{"Port", "trellis://localhost:8080/index.html"}),
                         [](const testing::TestParamInfo<PathCase>& param) { return std::string(param.param.name); });

}  // namespace
