// End to end: the test host under a virtual display, with pages from the
// shell's asset scheme (local) and from a loopback HTTP server (remote).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/known_folders.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Serves the pages folder on 127.0.0.1, GET only, until stopped.
class PageServer {
 public:
  explicit PageServer(fs::path root) : root_(std::move(root)) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(socket_, 16) != 0) return;
    socklen_t len = sizeof addr;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~PageServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(socket_);
  }
  int port() const { return port_; }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{socket_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      int client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      answer(client);
      ::close(client);
    }
  }
  void answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return;
      ssize_t got = ::read(client, buffer, sizeof buffer);
      if (got <= 0) return;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    std::string path = request.substr(4, request.find(' ', 4) - 4);
    path = path.substr(0, path.find('?'));
    std::string body, type = "text/plain", status = "404 Not Found";
    if (request.rfind("GET /", 0) == 0 && path.find("..") == std::string::npos) {
      std::ifstream in(root_ / path.substr(1), std::ios::binary);
      if (in) {
        body.assign(std::istreambuf_iterator<char>(in), {});
        status = "200 OK";
        type = path.ends_with(".js") ? "text/javascript" : "text/html";
      }
    }
    std::string head = "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                       "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    std::string all = head + body;
    for (std::size_t sent = 0; sent < all.size();) {
      ssize_t n = ::write(client, all.data() + sent, all.size() - sent);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  fs::path root_;
  int socket_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::string read_all(int fd) {
  std::string out;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

struct HostRun {
  json result;
  std::string err;
  int status = -1;
};

class BridgeE2E : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (const char* display = std::getenv("DISPLAY"); display != nullptr && display[0] != '\0') return;
    // No display: start a virtual one of our own and end it afterwards.
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    xvfb_ = ::fork();
    if (xvfb_ == 0) {
      ::dup2(fds[1], 3);
      int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 2);
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  static void TearDownTestSuite() {
    if (xvfb_ > 0) {
      ::kill(xvfb_, SIGTERM);
      ::waitpid(xvfb_, nullptr, 0);
      xvfb_ = -1;
    }
  }

  void SetUp() override {
    home_ = fs::temp_directory_path() / ("quorvane-e2e-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    for (const char* sub : {"data", "cache", "config", "runtime"}) fs::create_directories(home_ / sub);
    fs::permissions(home_ / "runtime", fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(home_); }

  // Runs the host on `address` with the user folders inside the test's home.
  HostRun run_host(const std::string& address, const std::string& label = "main") {
    int out[2], err[2];
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      ::setenv("HOME", home_.c_str(), 1);
      ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
      ::setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
      ::setenv("XDG_RUNTIME_DIR", (home_ / "runtime").c_str(), 1);
      ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
      ::setenv("GDK_BACKEND", "x11", 1);
      ::execl(QUORVANE_BRIDGE_HOST, QUORVANE_BRIDGE_HOST, QUORVANE_BRIDGE_PAGES, address.c_str(), label.c_str(),
              nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    std::string err_text;
    std::thread err_reader([&] { err_text = read_all(err[0]); });
    std::string out_text = read_all(out[0]);
    err_reader.join();
    ::close(out[0]);
    ::close(err[0]);
    HostRun run;
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = err_text;
    std::string last = out_text.substr(0, out_text.find('\n'));
    run.result = json::parse(last, nullptr, false);
    return run;
  }

  // What a local page's reset gets with no permission folder present.
  json reset_without_folder() const {
    ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    if (quorvane::platform::roaming_app_data_folder()) return json{{"ok", nullptr}};
    return json{{"err", "unknown path"}};
  }

  static std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  static inline pid_t xvfb_ = -1;
  fs::path home_;
  PageServer server_{QUORVANE_BRIDGE_PAGES};
  PageServer third_origin_{QUORVANE_BRIDGE_PAGES};  // same pages, another port: another origin
};

json refused(const std::string& command) { return json{{"err", "Command " + command + " not allowed by ACL"}}; }
json not_found(const std::string& command) { return json{{"err", "Command " + command + " not found"}}; }

TEST_F(BridgeE2E, LocalPageRunsBothCommandsAndNothingElse) {
  ASSERT_GT(server_.port(), 0);
  HostRun run = run_host("trellis://localhost/local.html?port=" + std::to_string(server_.port()));
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(run.result.contains("page")) << run.result << run.err;
  const json& page = run.result["page"];

  EXPECT_EQ(page["hasApi"], true);
  EXPECT_EQ(page["open1"], (json{{"ok", nullptr}}));
  EXPECT_EQ(page["open2"], (json{{"ok", nullptr}}));
  EXPECT_EQ(page["reset"], reset_without_folder());
  EXPECT_EQ(page["openMic"], not_found("open_mic"));
  const std::vector<std::string> declined = {"Open_mic_settings", "open_mic_settingS", "open_mic_settings ",
                                             "open_mic_setting", "reset_webview_mic_permissioN", ""};
  ASSERT_EQ(page["declined"].size(), declined.size());
  for (std::size_t i = 0; i < declined.size(); ++i) EXPECT_EQ(page["declined"][i], not_found(declined[i])) << i;

  // Requests without the right key never become calls.
  EXPECT_TRUE(page["wrongKey"].contains("failed")) << page["wrongKey"];
  EXPECT_TRUE(page["noCors"].contains("failed")) << page["noCors"];
  EXPECT_EQ(count(run.err, "dropped a command request"), 2u) << run.err;
  const std::string key = run.result["key"];
  ASSERT_EQ(key.size(), 32u);
  EXPECT_EQ(run.err.find(key), std::string::npos);
  EXPECT_EQ(run.err.find("0123456789abcdef0123456789abcdef"), std::string::npos);

  // The remote frame inside the local page is refused.
  EXPECT_EQ(page["frame"]["open"], refused("open_mic_settings"));
  EXPECT_EQ(page["frame"]["reset"], refused("reset_webview_mic_permission"));

  // Exactly the admitted own calls reached dispatch_command, in order; the
  // two open_mic_settings calls ran twice.
  json expected = json::array({json::array({"open_mic_settings", true}), json::array({"open_mic_settings", true}),
                               json::array({"reset_webview_mic_permission", true}),
                               json::array({"open_mic", false})});
  for (const std::string& name : declined) expected.push_back(json::array({name, false}));
  EXPECT_EQ(run.result["dispatched"], expected);
  // Each handler could still read the page's headers once its call was
  // answered, and never the key's.
  ASSERT_EQ(run.result["headers"].size(), expected.size()) << run.result["headers"];
  for (const json& seen : run.result["headers"]) EXPECT_EQ(seen, json::array({"trellis://localhost", false}));
}

TEST_F(BridgeE2E, RemotePageIsRefused) {
  ASSERT_GT(server_.port(), 0);
  HostRun run = run_host("http://127.0.0.1:" + std::to_string(server_.port()) + "/remote.html");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(run.result.contains("page")) << run.result << run.err;
  const json& page = run.result["page"];
  EXPECT_EQ(page["open"], refused("open_mic_settings"));
  EXPECT_EQ(page["reset"], refused("reset_webview_mic_permission"));
  EXPECT_EQ(page["title"], refused("plugin:window|title"));
  // The channel-fetch command passes from anywhere; there is no data for 7.
  EXPECT_EQ(page["channel"], (json{{"err", "no channel data with id 7"}}));
  EXPECT_EQ(run.result["dispatched"], json::array());
  EXPECT_EQ(count(run.err, "dropped a command request"), 0u) << run.err;
}

TEST_F(BridgeE2E, LocalPageInMainGetsTheGrantedModuleCommandsOnly) {
  HostRun run = run_host("trellis://localhost/grants.html");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(run.result.contains("page")) << run.result << run.err;
  const json& page = run.result["page"];
  // Admitted; the window module implements none of its commands yet.
  EXPECT_EQ(page["granted"], not_found("inner_size"));
  EXPECT_EQ(page["tray"], (json{{"err", "plugin tray not found"}}));
  EXPECT_EQ(page["close"], refused("plugin:window|close"));
  EXPECT_EQ(page["log"], refused("plugin:log|log"));
  EXPECT_EQ(page["channel"], (json{{"err", "no channel data with id 7"}}));
  EXPECT_EQ(page["own"], (json{{"ok", nullptr}}));
  EXPECT_EQ(run.result["dispatched"], json::array({json::array({"open_mic_settings", true})}));
}

TEST_F(BridgeE2E, LocalPageInAnotherWindowGetsNoModuleCommand) {
  HostRun run = run_host("trellis://localhost/grants.html", "second");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(run.result.contains("page")) << run.result << run.err;
  const json& page = run.result["page"];
  EXPECT_EQ(page["granted"], refused("plugin:window|inner_size"));
  EXPECT_EQ(page["tray"], refused("plugin:tray|new"));
  EXPECT_EQ(page["close"], refused("plugin:window|close"));
  EXPECT_EQ(page["log"], refused("plugin:log|log"));
  EXPECT_EQ(page["channel"], (json{{"err", "no channel data with id 7"}}));
  EXPECT_EQ(page["own"], (json{{"ok", nullptr}}));
}

// What the engine refuses itself, what the shell drops (no reply: the
// fetch fails), and the replies to keyed requests; the engine's body is never
// read, so none of these can take the client down.
void expect_hostile_requests_handled(const json& r, const std::string& where) {
  const json dropped = {{"failed", "TypeError"}};
  const json refused_by_engine = {{"failed", "NotSupportedError"}};
  const json missing = {{"err", "invalid command arguments: missing"}};
  EXPECT_EQ(r["keyless"]["blob"], dropped) << where;
  EXPECT_EQ(r["keyless"]["form"], dropped) << where;
  EXPECT_EQ(r["keyless"]["stream"], refused_by_engine) << where;
  EXPECT_EQ(r["keyless"]["huge"], dropped) << where;
  EXPECT_EQ(r["keyless"]["hugeArgs"], dropped) << where;
  EXPECT_EQ(r["keyless"]["blobWithArgs"], dropped) << where;
  EXPECT_EQ(r["keyed"]["blob"], missing) << where;
  EXPECT_EQ(r["keyed"]["form"], missing) << where;
  EXPECT_EQ(r["keyed"]["stream"], refused_by_engine) << where;
  EXPECT_EQ(r["keyed"]["huge"], missing) << where;
  EXPECT_EQ(r["keyed"]["hugeArgs"], (json{{"err", "request too large"}})) << where;
  // The call is what the arguments header says, whatever the body holds.
  EXPECT_EQ(r["keyed"]["blobWithArgs"], (json{{"err", "no channel data with id 7"}})) << where;
  EXPECT_EQ(r["after"], (json{{"err", "no channel data with id 7"}})) << where;
}

TEST_F(BridgeE2E, HostileRequestsFromARemotePageAndAThirdOriginFrameRunNothing) {
  ASSERT_GT(server_.port(), 0);
  ASSERT_GT(third_origin_.port(), 0);
  HostRun run = run_host("http://127.0.0.1:" + std::to_string(server_.port()) +
                         "/hostile.html?frame=" + std::to_string(third_origin_.port()));
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(run.result.contains("page")) << run.result << run.err;
  expect_hostile_requests_handled(run.result["page"]["top"], "remote page");
  expect_hostile_requests_handled(run.result["page"]["frame"], "third-origin frame");
  EXPECT_EQ(run.result["dispatched"], json::array());
  // One notice per dropped request, five from each page; none shows a key.
  EXPECT_EQ(count(run.err, "trellis: dropped a command request without the right invoke key\n"), 10u) << run.err;
  EXPECT_EQ(count(run.err, "trellis:"), 10u) << run.err;
  const std::string key = run.result["key"];
  ASSERT_EQ(key.size(), 32u);
  EXPECT_EQ(run.err.find(key), std::string::npos);
}

TEST_F(BridgeE2E, PageTrapsSeeNoKeyAndInvokeStillWorks) {
  HostRun run = run_host("trellis://localhost/traps.html");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(run.result.contains("page")) << run.result << run.err;
  const json& page = run.result["page"];
  const std::string key = run.result["key"];
  ASSERT_EQ(key.size(), 32u);

  EXPECT_EQ(page["open"], (json{{"ok", nullptr}}));
  EXPECT_EQ(page["channel"], (json{{"err", "no channel data with id 7"}}));
  EXPECT_EQ(page["refused"], refused("plugin:window|close"));
  EXPECT_EQ(run.result["dispatched"], json::array({json::array({"open_mic_settings", true})}));

  // The traps were live: they saw the page's own request with its fake key.
  EXPECT_EQ(page["ownFetch"], (json{{"failed", "TypeError"}}));
  ASSERT_TRUE(page["caught"].is_array());
  EXPECT_NE(page["caught"].dump().find("sentinel-not-a-key"), std::string::npos) << page["caught"];
  // None of it, nor the API's own source, holds the key.
  EXPECT_EQ(page.dump().find(key), std::string::npos) << page;
  EXPECT_EQ(count(run.err, "trellis: dropped a command request"), 1u) << run.err;
}

}  // namespace
