// End to end: the test host under a virtual display, with pages from the
// shell's asset scheme (local) and from a loopback HTTP server (remote).
#include "tests/e2e/bridge/bridge_fixture.hpp"

namespace {

using namespace quorvane_bridge_e2e;
using nlohmann::json;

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
  const std::vector<std::string> declined = {"Open_mic_settings",
                                             "open_mic_settingS",
                                             "open_mic_settings ",
                                             "open_mic_setting",
                                             "reset_webview_mic_permissioN",
                                             ""};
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
                               json::array({"reset_webview_mic_permission", true}), json::array({"open_mic", false})});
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

// The gate takes the window's label and the web view's from their own
// widgets: with the two apart, a grant to the window "main" serves a web
// view of any label inside it, and a web view labelled "main" inside another
// window gets nothing.
TEST_F(BridgeE2E, WindowLabelAndWebViewLabelApart) {
  struct Case {
    const char* window;
    const char* webview;
    bool granted;
  };
  for (const Case& c : {Case{"main", "pane", true}, Case{"pane", "main", false}}) {
    SCOPED_TRACE(std::string("window ") + c.window + ", web view " + c.webview);
    HostRun run = run_host("trellis://localhost/grants.html", c.window, {std::string("--webview-label=") + c.webview});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(run.result.contains("page")) << run.result << run.err;
    const json& page = run.result["page"];
    EXPECT_EQ(page["granted"], c.granted ? not_found("inner_size") : refused("plugin:window|inner_size"));
    const json tray_absent = {{"err", "plugin tray not found"}};
    EXPECT_EQ(page["tray"], c.granted ? tray_absent : refused("plugin:tray|new"));
    EXPECT_EQ(page["close"], refused("plugin:window|close"));
    EXPECT_EQ(page["own"], (json{{"ok", nullptr}}));
    EXPECT_EQ(run.result["windows"], json::array({c.window}));
  }
}

// A second configured window opens only when its "create" is set.
TEST_F(BridgeE2E, ASecondWindowWhoseCreateIsFalseNeverOpens) {
  struct Case {
    const char* option;
    json windows;
  };
  for (const Case& c : {Case{"--second-window=no-create", json::array({"main"})},
                        Case{"--second-window=create", json::array({"main", "second"})}}) {
    SCOPED_TRACE(c.option);
    HostRun run = run_host("trellis://localhost/grants.html", "main", {c.option});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(run.result.contains("page")) << run.result << run.err;
    EXPECT_EQ(run.result["page"]["own"], (json{{"ok", nullptr}}));
    EXPECT_EQ(run.result["windows"], c.windows);
  }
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
