#include "shell/bridge/command_request.hpp"

#include <gtest/gtest.h>

#include <string>

namespace trellis {
namespace {

constexpr std::string_view kBase = "trellis-ipc://localhost/";
const InvokeKey kKey = InvokeKey::from_text("00112233445566778899aabbccddeeff");

using Kind = ParsedCommandRequest::Kind;

struct RequestCase {
  const char* name;
  const char* method;
  std::string uri;
  std::optional<std::string_view> key;
  std::string body;
  Kind kind;
  std::string command_or_error;
};

TEST(CommandRequest, Table) {
  const std::string good(kKey.text());
  const RequestCase cases[] = {
      {"plain call", "POST", "trellis-ipc://localhost/open_mic_settings", good, "{}", Kind::Call, "open_mic_settings"},
      {"module call decoded", "POST", "trellis-ipc://localhost/plugin%3Awindow%7Ctitle", good, "", Kind::Call,
       "plugin:window|title"},
      {"empty name", "POST", "trellis-ipc://localhost/", good, "", Kind::Call, ""},
      {"utf-8 name", "POST", "trellis-ipc://localhost/%C3%A9", good, "", Kind::Call, "\xC3\xA9"},
      {"no key", "POST", "trellis-ipc://localhost/open_mic_settings", std::nullopt, "{}", Kind::Drop, ""},
      {"wrong key", "POST", "trellis-ipc://localhost/open_mic_settings", "ffffffffffffffffffffffffffffffff", "{}",
       Kind::Drop, ""},
      {"short key", "POST", "trellis-ipc://localhost/open_mic_settings", good.substr(0, 31), "{}", Kind::Drop, ""},
      {"no key, bad everything", "GET", "x", std::nullopt, "{", Kind::Drop, ""},
      {"not posted", "GET", "trellis-ipc://localhost/open_mic_settings", good, "", Kind::Reject,
       "invalid command request: calls are posted"},
      {"other address", "POST", "trellis://localhost/open_mic_settings", good, "", Kind::Reject,
       "invalid command address"},
      {"path inside the name", "POST", "trellis-ipc://localhost/a/b", good, "", Kind::Reject, "invalid command address"},
      {"query", "POST", "trellis-ipc://localhost/a?b", good, "", Kind::Reject, "invalid command address"},
      {"cut escape", "POST", "trellis-ipc://localhost/abc%4", good, "", Kind::Reject, "invalid command name"},
      {"bad escape", "POST", "trellis-ipc://localhost/%zz", good, "", Kind::Reject, "invalid command name"},
      {"not utf-8", "POST", "trellis-ipc://localhost/%FF", good, "", Kind::Reject, "invalid command name"},
      {"overlong utf-8", "POST", "trellis-ipc://localhost/%C0%AF", good, "", Kind::Reject, "invalid command name"},
      {"bad json", "POST", "trellis-ipc://localhost/open_mic_settings", good, "{", Kind::Reject,
       "invalid command arguments: not JSON"},
  };
  for (const RequestCase& c : cases) {
    RawCommandRequest raw{c.method, c.uri, c.key,
                          std::span(reinterpret_cast<const std::uint8_t*>(c.body.data()), c.body.size())};
    ParsedCommandRequest parsed = parse_command_request(raw, kBase, kKey);
    EXPECT_EQ(parsed.kind, c.kind) << c.name;
    if (c.kind == Kind::Call) {
      EXPECT_EQ(parsed.command, c.command_or_error) << c.name;
    }
    if (c.kind == Kind::Reject) {
      EXPECT_EQ(parsed.error, c.command_or_error) << c.name;
    }
  }
}

TEST(CommandRequest, ArgumentsAreTheJsonBody) {
  const std::string good(kKey.text());
  std::string body = R"({"app":"page-sent","n":[1,2]})";
  RawCommandRequest raw{"POST", "trellis-ipc://localhost/x", good,
                        std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size())};
  ParsedCommandRequest parsed = parse_command_request(raw, kBase, kKey);
  ASSERT_EQ(parsed.kind, Kind::Call);
  EXPECT_EQ(parsed.arguments, nlohmann::json::parse(body));

  RawCommandRequest empty{"POST", "trellis-ipc://localhost/x", good, {}};
  EXPECT_EQ(parse_command_request(empty, kBase, kKey).arguments, nlohmann::json::object());
}

TEST(InvokeKey, IsFreshHexAndComparedWhole) {
  auto a = InvokeKey::generate();
  auto b = InvokeKey::generate();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a.value().text().size(), 32u);
  EXPECT_EQ(a.value().text().find_first_not_of("0123456789abcdef"), std::string_view::npos);
  EXPECT_NE(a.value().text(), b.value().text());
  EXPECT_TRUE(a.value().matches(a.value().text()));
  EXPECT_FALSE(a.value().matches(b.value().text()));
  EXPECT_FALSE(a.value().matches(std::string(a.value().text()) + "0"));
  EXPECT_FALSE(a.value().matches(""));
}

TEST(DroppedNotice, ShowsNoKey) {
  // One line, and nothing in it that could be a key.
  EXPECT_EQ(std::count(kDroppedRequestNotice.begin(), kDroppedRequestNotice.end(), '\n'), 1);
  EXPECT_EQ(kDroppedRequestNotice.find(kKey.text()), std::string_view::npos);
}

}  // namespace
}  // namespace trellis
