/*
 * Checks parse_command_request, which sorts a raw request to the command address into a call, a
 * rejected call with an error reply, or a silent drop with a reason. The helper parse builds each
 * request from a table row, adding the key, command name and arguments headers only when the row
 * has them. Other tests cover header lookup that ignores case but refuses repeats, and arguments
 * that are decoded but left unparsed. The rest cover InvokeKey generation and whole-text matching,
 * and the one-line notices written for drops.
 */
#include "shell/bridge/command_request.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace trellis {
namespace {

constexpr std::string_view kBase = "trellis-ipc://localhost/";
// The fixed key every request is checked against; rows send this key, a wrong or shortened one, or
// none.
const InvokeKey kKey = InvokeKey::from_text("00112233445566778899aabbccddeeff");

using Kind = ParsedCommandRequest::Kind;

struct RequestCase {
  const char* name;
  std::string method;
  std::string uri;
  std::optional<std::string> key;        // the key header
  std::optional<std::string> command;    // the command name header
  std::optional<std::string> arguments;  // the arguments header
  Kind kind;
  std::string command_or_error;  // Call: the name; Reject: the reply
  // Read only for Drop rows; rows of other kinds leave the default unchecked.
  DropReason dropped = DropReason::WrongKey;
};

// Extra headers go first, so a test can add repeated or oddly cased headers alongside the row's
// own.
ParsedCommandRequest parse(const RequestCase& c, std::vector<RawHeader> extra = {}) {
  std::vector<RawHeader> headers = std::move(extra);
  if (c.key) headers.emplace_back(kInvokeKeyHeader, *c.key);
  if (c.command) headers.emplace_back(kInvokeCommandHeader, *c.command);
  if (c.arguments) headers.emplace_back(kInvokeArgumentsHeader, *c.arguments);
  // The uri is compared with kBase as a whole, so a path or query after the base makes it another
  // address.
  return parse_command_request(RawCommandRequest{c.method, c.uri, headers}, kBase, kKey);
}

TEST(CommandRequest, Table) {
  const std::string good(kKey.text());
  const std::string base(kBase);
  // Arguments exactly kMaxArgumentsSize long are accepted and one character more is too large; the
  // same bound also limits the command name.
  const std::string at_bound(kMaxArgumentsSize, ' ');
  const std::string open = "open_mic_settings";
  // A name is percent-decoded once and then kept as it is. So %252e%252e becomes %2e%2e rather
  // than dots, and dot segments, slashes, ? and # are never read as URL parts. Size is checked
  // before decoding: kMaxArgumentsSize+1 percent signs are "request too large", not a bad escape.
  const RequestCase cases[] = {
      {"plain call", "POST", base, good, open, "%7B%7D", Kind::Call, open},
      {"module call decoded", "POST", base, good, "plugin%3Awindow%7Ctitle", "", Kind::Call, "plugin:window|title"},
      {"empty name", "POST", base, good, "", "", Kind::Call, ""},
      {"utf-8 name", "POST", base, good, "%C3%A9", "", Kind::Call, "\xC3\xA9"},
      // Names a URL would change arrive as sent.
      {"dot", "POST", base, good, ".", "", Kind::Call, "."},
      {"dot dot", "POST", base, good, "..", "", Kind::Call, ".."},
      {"encoded dots", "POST", base, good, "%252e%252e", "", Kind::Call, "%2e%2e"},
      {"escaped dot", "POST", base, good, "%2E", "", Kind::Call, "."},
      {"slash", "POST", base, good, "a%2Fb", "", Kind::Call, "a/b"},
      {"query", "POST", base, good, "%3Fx", "", Kind::Call, "?x"},
      {"fragment", "POST", base, good, "%23y", "", Kind::Call, "#y"},
      {"nul in the name", "POST", base, good, "a%00b", "", Kind::Call, std::string("a\0b", 3)},
      {"name at the bound", "POST", base, good, std::string(kMaxArgumentsSize, 'n'), "", Kind::Call,
       std::string(kMaxArgumentsSize, 'n')},
      {"arguments at the bound", "POST", base, good, open, at_bound, Kind::Call, open},
      // Dropped, checked in this order: method, address, key.
      {"no key", "POST", base, std::nullopt, open, "", Kind::Drop, "", DropReason::WrongKey},
      {"wrong key", "POST", base, "ffffffffffffffffffffffffffffffff", open, "", Kind::Drop, "", DropReason::WrongKey},
      {"short key", "POST", base, good.substr(0, 31), open, "", Kind::Drop, "", DropReason::WrongKey},
      {"not posted", "GET", base, good, open, "", Kind::Drop, "", DropReason::NotPosted},
      {"preflight", "OPTIONS", base, std::nullopt, std::nullopt, std::nullopt, Kind::Drop, "", DropReason::NotPosted},
      {"not posted, no key, bad address", "GET", "x", std::nullopt, open, "{", Kind::Drop, "", DropReason::NotPosted},
      {"other address", "POST", "trellis://localhost/", good, open, "", Kind::Drop, "", DropReason::NotCommandAddress},
      {"other address, no key", "POST", "trellis://localhost/x", std::nullopt, open, "", Kind::Drop, "",
       DropReason::NotCommandAddress},
      {"name in the address", "POST", base + "open_mic_settings", good, open, "", Kind::Drop, "",
       DropReason::NotCommandAddress},
      {"query on the address", "POST", base + "?x", good, open, "", Kind::Drop, "", DropReason::NotCommandAddress},
      // Keyed but malformed: a clear error.
      {"no name header", "POST", base, good, std::nullopt, "", Kind::Reject, "invalid command name"},
      {"cut escape", "POST", base, good, "abc%4", "", Kind::Reject, "invalid command name"},
      {"bad escape", "POST", base, good, "%zz", "", Kind::Reject, "invalid command name"},
      {"not utf-8", "POST", base, good, "%FF", "", Kind::Reject, "invalid command name"},
      {"overlong utf-8", "POST", base, good, "%C0%AF", "", Kind::Reject, "invalid command name"},
      {"name over the bound", "POST", base, good, std::string(kMaxArgumentsSize + 1, '%'), "", Kind::Reject,
       "request too large"},
      {"no arguments header", "POST", base, good, open, std::nullopt, Kind::Reject,
       "invalid command arguments: missing"},
      {"arguments over the bound", "POST", base, good, open, at_bound + " ", Kind::Reject, "request too large"},
      {"arguments over the bound, bad escapes", "POST", base, good, open, std::string(kMaxArgumentsSize + 1, '%'),
       Kind::Reject, "request too large"},
      {"bad escape in the arguments", "POST", base, good, open, "%7", Kind::Reject,
       "invalid command arguments: not JSON"},
      // Arguments a parser would misread: refused before the gate sees them.
      {"arguments not utf-8", "POST", base, good, open, "%22%FF%22", Kind::Reject,
       "invalid command arguments: not UTF-8"},
      {"arguments overlong utf-8", "POST", base, good, open, "%22%C0%AF%22", Kind::Reject,
       "invalid command arguments: not UTF-8"},
      {"arguments with a surrogate", "POST", base, good, open, "%22%ED%A0%80%22", Kind::Reject,
       "invalid command arguments: not UTF-8"},
      {"arguments cut inside a character", "POST", base, good, open, "%22%C3", Kind::Reject,
       "invalid command arguments: not UTF-8"},
      {"a NUL after the arguments", "POST", base, good, open, "%7B%22id%22%3A1%7D%00%7B%22id%22%3A2%7D", Kind::Reject,
       "invalid command arguments: holds a NUL"},
      {"a NUL alone", "POST", base, good, open, "%00", Kind::Reject, "invalid command arguments: holds a NUL"},
  };
  // Only the field that belongs to the expected kind is compared.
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

// Header names match whatever their case. A repeated key drops the request just like a missing
// one, while a repeated name or arguments header is rejected with an error. A header whose name
// only begins with the key header's name is not the key.
TEST(CommandRequest, HeadersAreFoundWhateverTheirCaseAndOnlyOnce) {
  const std::string good(kKey.text());
  const std::string base(kBase);
  RequestCase none{"", "POST", base, std::nullopt, std::nullopt, std::nullopt, Kind::Call, ""};
  EXPECT_EQ(
      parse(none, {{"trellis-invoke-key", good}, {"TRELLIS-INVOKE-COMMAND", "x"}, {"TRELLIS-INVOKE-ARGS", "1"}}).kind,
      Kind::Call);
  // Two keys, two names or two argument texts leave it open which one counts.
  EXPECT_EQ(parse(none, {{"Trellis-Invoke-Key", good},
                         {"trellis-invoke-key", good},
                         {"Trellis-Invoke-Command", "x"},
                         {"Trellis-Invoke-Args", ""}})
                .kind,
            Kind::Drop);
  ParsedCommandRequest two_names = parse(none, {{"Trellis-Invoke-Key", good},
                                                {"Trellis-Invoke-Command", "x"},
                                                {"trellis-invoke-command", "y"},
                                                {"Trellis-Invoke-Args", ""}});
  EXPECT_EQ(two_names.kind, Kind::Reject);
  EXPECT_EQ(two_names.error, "invalid command name");
  ParsedCommandRequest twice = parse(none, {{"Trellis-Invoke-Key", good},
                                            {"Trellis-Invoke-Command", "x"},
                                            {"Trellis-Invoke-Args", "1"},
                                            {"trellis-invoke-args", "2"}});
  EXPECT_EQ(twice.kind, Kind::Reject);
  EXPECT_EQ(twice.error, "invalid command arguments: sent twice");
  // A key in some other header is no key.
  EXPECT_EQ(
      parse(none, {{"Trellis-Invoke-Keys", good}, {"Trellis-Invoke-Command", "x"}, {"Trellis-Invoke-Args", ""}}).kind,
      Kind::Drop);

  // is_transport_header matches the three invoke headers whole, in any case; the bare shared
  // prefix and unrelated names such as Origin do not match.
  EXPECT_TRUE(is_transport_header("trellis-invoke-KEY"));
  EXPECT_TRUE(is_transport_header("Trellis-Invoke-Command"));
  EXPECT_TRUE(is_transport_header("Trellis-Invoke-Args"));
  EXPECT_FALSE(is_transport_header("Origin"));
  EXPECT_FALSE(is_transport_header("Trellis-Invoke"));
}

// The arguments header is percent-decoded into parsed.arguments byte for byte, UTF-8 included, and
// is not parsed here. Text such as "page-sent" under app stays ordinary string content.
TEST(CommandRequest, ArgumentsAreTheDecodedHeaderLeftUnparsed) {
  const std::string good(kKey.text());
  RequestCase c{
      "",         "POST", std::string(kBase),
      good,       "x",    "%7B%22app%22%3A%22page-sent%22%2C%22n%22%3A%5B1%2C2%5D%2C%22t%22%3A%22%C3%A9%22%7D",
      Kind::Call, ""};
  ParsedCommandRequest parsed = parse(c);
  ASSERT_EQ(parsed.kind, Kind::Call);
  EXPECT_EQ(parsed.arguments, "{\"app\":\"page-sent\",\"n\":[1,2],\"t\":\"\xC3\xA9\"}");
  // Not JSON is the router's to refuse, once the gate has admitted the call.
  c.arguments = "%7B";
  EXPECT_EQ(parse(c).arguments, "{");
}

// Two generated keys are each 32 lowercase hex characters and differ from one another. matches
// compares the whole text: the key itself matches, while another key, the key with a character
// appended, and the empty text do not.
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

// Each drop reason has its own notice. Every notice is one line ending in a newline, begins with
// the same prefix, and never contains the key text.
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
