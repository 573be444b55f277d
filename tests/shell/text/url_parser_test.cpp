// What Url::parse gives for the inputs that tell URL parsers apart. Linux
// links the system's uriparser, the Windows build compiles Debian's uriparser
// sources of another release: the same table must hold for both.
#include <gtest/gtest.h>

#include <string>

#include "shell/text/url.hpp"

namespace {

// One row of a table: an input and the exact line describe() or describe_origin() must give for
// it, where a failed parse reads ERR followed by the error's debug text, so a syntax error's
// position must match too.
struct Case {
  const char* input;
  const char* result;  // "href | scheme | host | port | path | userinfo", or "ERR <debug>"
};

// Flattens a parse into one line so a row is compared at once and a failure shows every field; an
// absent port prints as a dash, which is how a dropped default port such as 443 on https reads,
// and userinfo shows only as 1 or 0, never its text.
std::string describe(std::string_view input) {
  auto parsed = trellis::Url::parse(input);
  if (!parsed) return "ERR " + parsed.error().debug();
  const trellis::Url& u = parsed.value();
  return u.href() + " | " + u.scheme() + " | " + u.host() + " | " + (u.port() ? std::to_string(*u.port()) : "-") +
         " | " + u.path() + " | " + (u.has_userinfo() ? "1" : "0");
}

constexpr Case kCases[] = {
    {"https://app.quorvane.io", "https://app.quorvane.io/ | https | app.quorvane.io | - | / | 0"},
    {"HTTPS://App.Quorvane.IO:443/a/./b/../c?x=%7e#F%2f",
     "https://app.quorvane.io/a/c?x=~#F%2F | https | app.quorvane.io | - | /a/c | 0"},
    {"http://[::1]:8080/x", "http://[::1]:8080/x | http | [::1] | 8080 | /x | 0"},
    {"http://[2001:db8::7]/", "http://[2001:db8::7]/ | http | [2001:db8::7] | - | / | 0"},
    {"http://[::ffff:192.0.2.1]", "http://[::ffff:192.0.2.1]/ | http | [::ffff:192.0.2.1] | - | / | 0"},
    {"http://[bad]/", "ERR InvalidSyntax { position: 11 }"},
    {"http://a b", "ERR InvalidSyntax { position: 8 }"},
    {"not a url", "ERR InvalidSyntax { position: 3 }"},
    {"relative/path", "ERR RelativeUrlWithoutBase"},
    {"/abs", "ERR RelativeUrlWithoutBase"},
    {"mailto:someone@example.com", "mailto:someone@example.com | mailto |  | - | someone@example.com | 0"},
    {"file:///C:/x/y", "file:///C:/x/y | file |  | - | /C:/x/y | 0"},
    {"http://user:pw@host/p", "http://user:pw@host/p | http | host | - | /p | 1"},
    {"http://host:/", "http://host/ | http | host | - | / | 0"},
    {"http://host:99999/", "ERR InvalidPort"},
    {"http:", "ERR EmptyHost"},
    {"http://", "ERR EmptyHost"},
    {"https://h/%zz", "ERR InvalidSyntax { position: 11 }"},
    {"https://h/a%2Fb%41", "https://h/a%2FbA | https | h | - | /a%2FbA | 0"},
    {"trellis://localhost/index.html", "trellis://localhost/index.html | trellis | localhost | - | /index.html | 0"},
    {"http://trellis.localhost/", "http://trellis.localhost/ | http | trellis.localhost | - | / | 0"},
    {"data:text/plain,hi", "data:text/plain,hi | data |  | - | text/plain,hi | 0"},
    {"http://h/..", "http://h/ | http | h | - | / | 0"},
    {"http://h/a/b/..", "http://h/a/ | http | h | - | /a/ | 0"},
    {"http://h/a/.", "http://h/a/ | http | h | - | /a/ | 0"},
    {"a:b/../c", "a:c | a |  | - | c | 0"},
    {"http://h?q", "http://h/?q | http | h | - | / | 0"},
    {"http://h#f", "http://h/#f | http | h | - | / | 0"},
    {"https://h/\xc3\xa4", "ERR InvalidSyntax { position: 10 }"},
    {"http://h/<", "ERR InvalidSyntax { position: 9 }"},
    {"1a:b", "ERR InvalidSyntax { position: 2 }"},
    {"http://h@i@j/", "ERR InvalidSyntax { position: 10 }"},
    {"ws://x:80", "ws://x/ | ws | x | - | / | 0"},
    {"http://%41.com/", "http://a.com/ | http | a.com | - | / | 0"},
    {"http://[v1.x]/", "http://[v1.x]/ | http | [v1.x] | - | / | 0"},
    {"http://u@[V1.Ab]:81/", "http://u@[v1.ab]:81/ | http | [v1.ab] | 81 | / | 1"},
    {"http://h/a//b", "http://h/a//b | http | h | - | /a//b | 0"},
    {"javascript:alert(1)", "javascript:alert(1) | javascript |  | - | alert(1) | 0"},
    {"http://h/?a#b#c", "ERR InvalidSyntax { position: 13 }"},
    {"http://EXAMPLE.com/%7Ea", "http://example.com/~a | http | example.com | - | /~a | 0"},
};

// EXPECT rather than ASSERT, so one run lists every row whose result differs, each failure tagged
// with its input.
TEST(UrlParser, GivesTheSameResultsWhicheverParserBacksIt) {
  for (const Case& c : kCases) EXPECT_EQ(describe(c.input), c.result) << c.input;
}

// Only the prefix is fixed here, leaving the position given for a non-digit port open; describe()
// runs again in the message so the text it actually gave shows on failure.
TEST(UrlParser, ABadPortIsASyntaxError) {
  EXPECT_TRUE(describe("http://host:8a/").starts_with("ERR InvalidSyntax { position: ")) << describe("http://host:8a/");
}

}  // namespace

namespace {

// The same flattening for parse_origin(), whose result has plain fields rather than accessors and
// carries no href or path.
std::string describe_origin(std::string_view input) {
  auto parsed = trellis::Url::parse_origin(input);
  if (!parsed) return "ERR " + parsed.error().debug();
  const trellis::UrlOrigin& o = parsed.value();
  return o.scheme + " | " + o.host + " | " + (o.port ? std::to_string(*o.port) : "-") + " | " +
         (o.has_userinfo ? "1" : "0");
}

// Unlike parse(), an empty port after the colon is an error here, text after the authority is
// never checked, and a default port drops only for its own scheme: 443 stays on the custom scheme
// but goes on https.
TEST(UrlParser, OriginPartAloneIsRead) {
  const Case cases[] = {
      {"trellis://localhost", "trellis | localhost | - | 0"},
      {"TRELLIS://LocalHost/index.html", "trellis | localhost | - | 0"},
      // What follows the authority is not read: escapes that do not decode, blanks.
      {"trellis://localhost/%zz", "trellis | localhost | - | 0"},
      {"trellis://localhost/bad%zzescape?%#%", "trellis | localhost | - | 0"},
      {"trellis://localhost/a b", "trellis | localhost | - | 0"},
      {"http://h?q", "http | h | - | 0"},
      {"http://h#f", "http | h | - | 0"},
      {"https://h:443/x", "https | h | - | 0"},
      {"http://h:80", "http | h | - | 0"},
      {"http://h:8080/", "http | h | 8080 | 0"},
      {"trellis://localhost:443", "trellis | localhost | 443 | 0"},
      {"http://user:pw@h/", "http | h | - | 1"},
      {"http://localhost@evil.com", "http | evil.com | - | 1"},
      {"http://[::1]:8080/", "http | [::1] | 8080 | 0"},
      {"http://[v1.x]/", "http | [v1.x] | - | 0"},
      // Nothing is decoded.
      {"http://loc%61lhost/", "http | loc%61lhost | - | 0"},
      {"trellis://localhost:", "ERR InvalidPort"},
      {"http://h:/", "ERR InvalidPort"},
      {"http://h:99999", "ERR InvalidPort"},
      {"trellis:localhost", "ERR NoAuthority"},
      {"null", "ERR NoAuthority"},
      {"", "ERR NoAuthority"},
      {"//h/x", "ERR NoAuthority"},
      {"trellis:///x", "ERR EmptyHost"},
      {"http://a b/", "ERR InvalidSyntax { position: 8 }"},
      {"http://evil.com\\@localhost", "ERR InvalidSyntax { position: 15 }"},
      {"1a://h", "ERR InvalidSyntax { position: 2 }"},
      {"a/b://h", "ERR RelativeUrlWithoutBase"},
  };
  // Each input is both the row's key and the failure message, since rows have no names of their
  // own.
  for (const Case& c : cases) EXPECT_EQ(describe_origin(c.input), c.result) << c.input;
}

}  // namespace

namespace {

// The host as each path reads it: the same rules (lower case, brackets kept
// around every IP literal), except where parse() normalises and
// parse_origin() reads the origin part alone.
TEST(UrlParser, BothPathsReadTheHostByTheSameRules) {
  // One input with the host each parser is expected to give, so the pair can be read side by side.
  struct HostCase {
    const char* input;
    const char* parsed;  // Url::parse(input).host(), or "ERR"
    const char* origin;  // Url::parse_origin(input).host, or "ERR"
  };
  const HostCase cases[] = {
      {"http://EXAMPLE.com/", "example.com", "example.com"},
      {"http://192.0.2.1:8080/", "192.0.2.1", "192.0.2.1"},
      {"http://[::1]/", "[::1]", "[::1]"},
      {"http://[::FFFF:192.0.2.1]/", "[::ffff:192.0.2.1]", "[::ffff:192.0.2.1]"},
      {"http://[v1.x]/", "[v1.x]", "[v1.x]"},
      {"http://[V7.Ab:c]/", "[v7.ab:c]", "[v7.ab:c]"},
      {"http://u:p@[::1]/", "[::1]", "[::1]"},
      {"http://u:p@[v1.x]/", "[v1.x]", "[v1.x]"},
      {"http://[bad]/", "ERR", "ERR"},
      // The differences: parse() decodes what needs no escape, parse_origin()
      // decodes nothing ...
      {"http://%41.com/", "a.com", "%41.com"},
      // ... reads nothing after the authority ...
      {"http://h/%zz", "ERR", "h"},
      // ... and wants a host whatever the scheme.
      {"foo:///x", "", "ERR"},
  };
  // Both parsers run on every input; either failing prints as ERR instead of its error, since only
  // the host is compared in this test.
  for (const HostCase& c : cases) {
    auto parsed = trellis::Url::parse(c.input);
    auto origin = trellis::Url::parse_origin(c.input);
    EXPECT_EQ(parsed ? parsed.value().host() : std::string("ERR"), c.parsed) << c.input;
    EXPECT_EQ(origin ? origin.value().host : std::string("ERR"), c.origin) << c.input;
  }
}

// Origin text keeps scheme, host and a non-default port and drops userinfo, path, query and
// fragment; a scheme with no authority, such as mailto, gives its name followed by an empty
// authority.
TEST(UrlParser, OriginIsSchemeHostAndAPortThatIsNotTheDefault) {
  const Case cases[] = {
      {"HTTPS://User:pw@App.Quorvane.IO:443/x?y#z", "https://app.quorvane.io"},
      {"http://h:8080/x", "http://h:8080"},
      {"ws://h:80", "ws://h"},
      {"trellis://localhost:443/index.html", "trellis://localhost:443"},
      {"trellis://localhost/", "trellis://localhost"},
      {"http://[::1]:8080/", "http://[::1]:8080"},
      {"http://[v1.x]/", "http://[v1.x]"},
      {"mailto:someone@example.com", "mailto://"},
  };
  for (const Case& c : cases) {
    auto parsed = trellis::Url::parse(c.input);
    // ASSERT stops the test here because the next line reads value(), which only holds a result
    // after a successful parse.
    ASSERT_TRUE(parsed) << c.input;
    EXPECT_EQ(parsed.value().origin(), c.result) << c.input;
  }
}

}  // namespace
