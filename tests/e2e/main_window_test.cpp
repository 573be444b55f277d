// The real client on a virtual display: its one window, its size and place,
// and the exit status when the window is closed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

#include "tests/e2e/child_process.hpp"
#include "tests/e2e/x11_window.hpp"

namespace {

using namespace std::chrono_literals;

TEST(MainWindow, OpensCentredWithItsSizesAndClosesWithZero) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (Xvfb)";
  e2e::Display display;
  ASSERT_TRUE(display);
  ASSERT_TRUE(display.find_by_title("Quorvane").empty()) << "another client is already on this display";

  e2e::TempHome home;
  e2e::Child client(QUORVANE_CLIENT, home.environment(), home.path() / "stderr");
  auto window = display.wait_for_mapped("Quorvane", 30s);
  ASSERT_TRUE(window.has_value()) << e2e::read_file(home.path() / "stderr");
  EXPECT_EQ(display.find_by_title("Quorvane").size(), 1u);

  // GTK settles the size, the place and the size hints just after mapping,
  // each in its own time: wait for all of them, then check what was last seen.
  const int centred_x = (display.width() - 1280) / 2;
  const int centred_y = (display.height() - 800) / 2;
  e2e::Display::Geometry g{};
  std::optional<std::pair<int, int>> min;
  for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
    g = display.geometry(*window);
    min = display.min_size(*window);
    if (g.width == 1280 && g.height == 800 && g.x == centred_x && g.y == centred_y && min == std::make_pair(900, 600)) {
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(g.width, 1280);
  EXPECT_EQ(g.height, 800);
  EXPECT_EQ(g.x, centred_x);
  EXPECT_EQ(g.y, centred_y);
  ASSERT_TRUE(min.has_value());
  EXPECT_EQ(*min, std::make_pair(900, 600));

  display.send_delete(*window);
  auto status = client.wait(15s);
  ASSERT_TRUE(status.has_value()) << "the client did not end after its window closed";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(e2e::read_file(home.path() / "stderr"), "");
  // The web view's data stays in the application's own folders.
  EXPECT_TRUE(std::filesystem::exists(home.path() / "data" / "com.quorvane.app") ||
              std::filesystem::exists(home.path() / "cache" / "com.quorvane.app"));
}

}  // namespace
