#include "shell/bridge/command_request.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace trellis {
namespace {

constexpr std::string_view kBase = "trellis-ipc://localhost/";
const InvokeKey kKey = InvokeKey::from_text("00112233445566778899aabbccddeeff");

using Kind = ParsedCommandRequest::Kind;

struct RequestCase {
  const char* name;
  std::string method;
  std::string uri;
  std::optional<std::string> key;        // the key header
  std::optional<std::string> arguments;  // the arguments header
  Kind kind;
  std::string command_or_error;  // Call: the name; Reject: the reply
  DropReason dropped = DropReason::WrongKey;
};

ParsedCommandRequest parse(const RequestCase& c, std::vector<RawHeader> extra = {}) {
  std::vector<RawHeader> headers = std::move(extra);
  if (c.key) headers.emplace_back(kInvokeKeyHeader, *c.key);
  if (c.arguments) headers.emplace_back(kInvokeArgumentsHeader, *c.arguments);
  return parse_command_request(RawCommandRequest{c.method, c.uri, headers}, kBase, kKey);
}

TEST(CommandRequest, Table) {
  const std::string good(kKey.text());
  const std::string call = "trellis-ipc://localhost/open_mic_settings";
  const std::string at_bound(kMaxArgumentsSize, ' ');
  const RequestCase cases[] = {
      {"plain call", "POST", call, good, "%7B%7D", Kind::Call, "open_mic_settings"},
      {"module call decoded", "POST", "trellis-ipc://localhost/plugin%3Awindow%7Ctitle", good, "", Kind::Call,
       "plugin:window|title"},
      {"empty name", "POST", "trellis-ipc://localhost/", good, "", Kind::Call, ""},
      {"utf-8 name", "POST", "trellis-ipc://localhost/%C3%A9", good, "", Kind::Call, "\xC3\xA9"},
      {"arguments at the bound", "POST", call, good, at_bound, Kind::Call, "open_mic_settings"},
      // Dropped, checked in this order: method, address, key.
      {"no key", "POST", call, std::nullopt, "", Kind::Drop, "", DropReason::WrongKey},
      {"wrong key", "POST", call, "ffffffffffffffffffffffffffffffff", "", Kind::Drop, "", DropReason::WrongKey},
      {"short key", "POST", call, good.substr(0, 31), "", Kind::Drop, "", DropReason::WrongKey},
      {"not posted", "GET", call, good, "", Kind::Drop, "", DropReason::NotPosted},
      {"preflight", "OPTIONS", call, std::nullopt, std::nullopt, Kind::Drop, "", DropReason::NotPosted},
      {"not posted, no key, bad address", "GET", "x", std::nullopt, "{", Kind::Drop, "", DropReason::NotPosted},
      {"other address", "POST", "trellis://localhost/open_mic_settings", good, "", Kind::Drop, "",
       DropReason::NotCommandAddress},
      {"other address, no key", "POST", "trellis://localhost/x", std::nullopt, "", Kind::Drop, "",
       DropReason::NotCommandAddress},
      {"path inside the name", "POST", "trellis-ipc://localhost/a/b", good, "", Kind::Drop, "",
       DropReason::NotCommandAddress},
      {"query", "POST", "trellis-ipc://localhost/a?b", good, "", Kind::Drop, "", DropReason::NotCommandAddress},
      // Keyed but malformed: a clear error.
      {"cut escape", "POST", "trellis-ipc://localhost/abc%4", good, "", Kind::Reject, "invalid command name"},
      {"bad escape", "POST", "trellis-ipc://localhost/%zz", good, "", Kind::Reject, "invalid command name"},
      {"not utf-8", "POST", "trellis-ipc://localhost/%FF", good, "", Kind::Reject, "invalid command name"},
      {"overlong utf-8", "POST", "trellis-ipc://localhost/%C0%AF", good, "", Kind::Reject, "invalid command name"},
      {"no arguments header", "POST", call, good, std::nullopt, Kind::Reject, "invalid command arguments: missing"},
      {"arguments over the bound", "POST", call, good, at_bound + " ", Kind::Reject, "request too large"},
      {"arguments over the bound, bad escapes", "POST", call, good, std::string(kMaxArgumentsSize + 1, '%'),
       Kind::Reject, "request too large"},
      {"bad escape in the arguments", "POST", call, good, "%7", Kind::Reject, "invalid command arguments: not JSON"},
  };
  for (const RequestCase& c : cases) {
    ParsedCommandRequest parsed = parse(c);
    EXPECT_EQ(parsed.kind, c.kind) << c.name;
    if (c.kind == Kind::Call) {
      EXPECT_EQ(parsed.command, c.command_or_error) << c.name;
    } else if (c.kind == Kind::Reject) {
      EXPECT_EQ(parsed.error, c.command_or_error) << c.name;
    } else {
      EXPECT_EQ(parsed.dropped, c.dropped) << c.name;
    }
  }
}

TEST(CommandRequest, HeadersAreFoundWhateverTheirCaseAndOnlyOnce) {
  const std::string good(kKey.text());
  const std::string call = "trellis-ipc://localhost/x";
  RequestCase none{"", "POST", call, std::nullopt, std::nullopt, Kind::Call, ""};
  EXPECT_EQ(parse(none, {{"trellis-invoke-key", good}, {"TRELLIS-INVOKE-ARGS", "1"}}).kind, Kind::Call);
  // Two keys, or two argument texts, leave it open which one counts.
  EXPECT_EQ(parse(none, {{"Trellis-Invoke-Key", good}, {"trellis-invoke-key", good}, {"Trellis-Invoke-Args", ""}})
                .kind,
            Kind::Drop);
  ParsedCommandRequest twice = parse(none, {{"Trellis-Invoke-Key", good}, {"Trellis-Invoke-Args", "1"},
                                            {"trellis-invoke-args", "2"}});
  EXPECT_EQ(twice.kind, Kind::Reject);
  EXPECT_EQ(twice.error, "invalid command arguments: sent twice");
  // A key in some other header is no key.
  EXPECT_EQ(parse(none, {{"Trellis-Invoke-Keys", good}, {"Trellis-Invoke-Args", ""}}).kind, Kind::Drop);

  EXPECT_TRUE(is_transport_header("trellis-invoke-KEY"));
  EXPECT_TRUE(is_transport_header("Trellis-Invoke-Args"));
  EXPECT_FALSE(is_transport_header("Origin"));
  EXPECT_FALSE(is_transport_header("Trellis-Invoke"));
}

TEST(CommandRequest, ArgumentsAreTheDecodedHeaderLeftUnparsed) {
  const std::string good(kKey.text());
  RequestCase c{"", "POST", "trellis-ipc://localhost/x", good,
                "%7B%22app%22%3A%22page-sent%22%2C%22n%22%3A%5B1%2C2%5D%2C%22t%22%3A%22%C3%A9%22%7D", Kind::Call, ""};
  ParsedCommandRequest parsed = parse(c);
  ASSERT_EQ(parsed.kind, Kind::Call);
  EXPECT_EQ(parsed.arguments, "{\"app\":\"page-sent\",\"n\":[1,2],\"t\":\"\xC3\xA9\"}");
  // Not JSON is the router's to refuse, once the gate has admitted the call.
  c.arguments = "%7B";
  EXPECT_EQ(parse(c).arguments, "{");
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

TEST(DroppedNotice, OneLineEachShowingNoKey) {
  std::vector<std::string_view> seen;
  for (DropReason reason : {DropReason::NotPosted, DropReason::NotCommandAddress, DropReason::WrongKey}) {
    std::string_view notice = dropped_request_notice(reason);
    EXPECT_TRUE(notice.starts_with("trellis: dropped a command request")) << notice;
    EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 1) << notice;
    EXPECT_TRUE(notice.ends_with('\n')) << notice;
    EXPECT_EQ(notice.find(kKey.text()), std::string_view::npos);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), notice), seen.end()) << notice;
    seen.push_back(notice);
  }
}

}  // namespace
}  // namespace trellis
