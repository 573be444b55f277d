// End to end, the page API's transport: what a hostile page can reach of it,
// and command names and arguments as they arrive.
#include "tests/e2e/bridge/bridge_fixture.hpp"

namespace {

using namespace quorvane_bridge_e2e;
using nlohmann::json;

// The page is the remote origin's, with a third origin's frame inside it;
// each traps every window of its own origin it can reach, by every route,
// and calls the page API there. No trap may see the invoke key, every call
// must still get its reply, and nothing may run.
void expect_no_key_and_every_route_answered(const json& r, const std::string& key, const std::string& where) {
  EXPECT_EQ(r.dump().find(key), std::string::npos) << where << ": " << r;
  const json channel = {{"err", "no channel data with id 7"}};
  const json open = refused("open_mic_settings");
  // The frame whose first window was trapped before its page loaded calls
  // from its own page, and its parent calls through its API too.
  for (const char* route : {"reused", "reusedParentCall", "none", "blank", "srcdoc", "write", "self"}) {
    const json& got = r[route];
    EXPECT_EQ(got["hasApi"], true) << where << " " << route << ": " << got;
    EXPECT_EQ(got["channel"], channel) << where << " " << route;
    EXPECT_EQ(got["open"], open) << where << " " << route;
  }
  EXPECT_EQ(r["windowOpen"], "refused") << where;
  // The traps were live: they saw the calls' names and arguments.
  ASSERT_TRUE(r["caught"].is_array()) << where;
  EXPECT_NE(r["caught"].dump().find("victim"), std::string::npos) << where << ": " << r["caught"];
}

TEST_F(BridgeE2E, NoRouteOfAPageToItsWindowsReachesTheKey) {
  ASSERT_GT(server_.port(), 0);
  ASSERT_GT(third_origin_.port(), 0);
  HostRun run = run_host("http://127.0.0.1:" + std::to_string(server_.port()) +
                         "/isolation.html?frame=" + std::to_string(third_origin_.port()));
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(run.result.contains("page")) << run.result << run.err;
  const json& page = run.result["page"];
  const std::string key = run.result["key"];
  ASSERT_EQ(key.size(), 32u);

  expect_no_key_and_every_route_answered(page["top"], key, "remote page");
  expect_no_key_and_every_route_answered(page["frame"], key, "third-origin frame");
  EXPECT_EQ(run.result["dispatched"], json::array());
  EXPECT_EQ(count(run.err, "trellis:"), 0u) << run.err;
}

// Names URL parsing would change reach the gate and dispatch_command as sent.
TEST_F(BridgeE2E, NamesArriveExactlyAsSent) {
  ASSERT_GT(server_.port(), 0);
  for (const bool local : {true, false}) {
    const std::string where = local ? "local page" : "remote page";
    HostRun run = run_host(local ? std::string("trellis://localhost/names.html")
                                 : "http://127.0.0.1:" + std::to_string(server_.port()) + "/names.html");
    ASSERT_EQ(run.status, 0) << where << run.err;
    ASSERT_TRUE(run.result.contains("page")) << where << run.result << run.err;
    const json& page = run.result["page"];
    ASSERT_TRUE(page["names"].is_array()) << where << page;
    ASSERT_EQ(page["replies"].size(), page["names"].size()) << where << page;
    json dispatched = json::array();
    for (std::size_t i = 0; i < page["names"].size(); ++i) {
      const std::string name = page["names"][i];
      // A module command needs an entry even from a local page.
      const bool reaches_dispatch = local && !name.starts_with("plugin:");
      EXPECT_EQ(page["replies"][i], reaches_dispatch ? not_found(name) : refused(name)) << where << " " << i;
      if (reaches_dispatch) dispatched.push_back(json::array({name, false}));
    }
    EXPECT_EQ(run.result["dispatched"], dispatched) << where;
  }
}

// Argument texts that a parser would misread or that cost too much, through
// invoke, as a hand-over made by hand, and as raw requests bearing the key:
// each gets its clear error before anything runs.
TEST_F(BridgeE2E, ArgumentsTheShellRefusesBeforeAnythingRuns) {
  HostRun run = run_host("trellis://localhost/arguments.html");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(run.result.contains("page")) << run.result << run.err;
  const json& page = run.result["page"];
  const json no_data = {{"err", "no channel data with id 7"}};
  auto error = [](const char* text) { return json{{"err", text}}; };
  const json too_large = error("request too large");
  const json nul = error("invalid command arguments: holds a NUL");
  const json not_utf8 = error("invalid command arguments: not UTF-8");
  const json too_deep = error("invalid command arguments: nested too deep");
  const json not_json = error("invalid command arguments: not JSON");
  const json bad_name = error("invalid command name");
  const std::pair<const char*, json> invoke[] = {
      {"nulInString", no_data}, {"loneSurrogate", not_json}, {"loneSurrogateName", bad_name},
      {"atDepth", no_data},     {"tooDeep", too_deep},       {"atBound", no_data},
      {"overBound", too_large}, {"farOverBound", too_large}, {"hugeName", too_large},
  };
  const std::pair<const char*, json> hand_over[] = {
      {"plain", no_data},
      {"empty", error("invalid args `id` for command `get`: missing")},
      {"nul", nul},
      {"loneSurrogate", not_utf8},
      {"loneSurrogateName", bad_name},
      {"tooDeep", too_deep},
      {"atDepth", no_data},
      {"overBound", too_large},
      {"farOverBound", too_large},
      {"hugeName", too_large},
      {"notJson", not_json},
  };
  const std::pair<const char*, json> raw[] = {
      {"plain", no_data},     {"nul", nul},          {"notUtf8", not_utf8},
      {"overlong", not_utf8}, {"tooDeep", too_deep}, {"overBound", too_large},
  };
  for (const auto& [name, reply] : invoke) EXPECT_EQ(page["invoke"][name], reply) << "invoke " << name;
  for (const auto& [name, reply] : hand_over) EXPECT_EQ(page["handOver"][name], reply) << "hand-over " << name;
  for (const auto& [name, reply] : raw) EXPECT_EQ(page["raw"][name], reply) << "raw " << name;
  EXPECT_EQ(page["after"], no_data);
  // Nothing reached dispatch_command: every call but the refused names is
  // the channel fetch, a module's.
  EXPECT_EQ(run.result["dispatched"], json::array());
  EXPECT_EQ(count(run.err, "trellis:"), 0u) << run.err;
}

}  // namespace
