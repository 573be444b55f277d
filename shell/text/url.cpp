/*
 * Turns text into Url or UrlOrigin values through the uriparser C library. Each parse copies the
 * input into an owned string and parses it into a ParsedUri, then reads text ranges that point
 * into that copy. The copy is declared before the ParsedUri, so it is destroyed after it. Scheme
 * and host are lowered, and a port equal to the scheme's default is dropped. parse() normalises
 * the syntax and rebuilds href from the pieces.
 */
#include "shell/text/url.hpp"

#include <uriparser/Uri.h>

#include <string>

#include "shell/text/ascii.hpp"

namespace trellis {
namespace {

std::string text_of(const UriTextRangeA& range) {
  // A range the library left unset reads as empty text.
  if (range.first == nullptr || range.afterLast == nullptr) return {};
  return std::string(range.first, static_cast<std::size_t>(range.afterLast - range.first));
}

bool present(const UriTextRangeA& range) { return range.first != nullptr; }

// The host in lower case; an IP literal, v6 or a future form such as
// "[v1.x]", in the brackets it must be written in.
std::string host_of(const UriUriA& uri) {
  std::string host = ascii_lowered(text_of(uri.hostText));
  // An IPv6 or future-form literal gets brackets around its host text, as in "[::1]".
  if (uri.hostData.ip6 != nullptr || present(uri.hostData.ipFuture)) {
    host.insert(host.begin(), '[');
    host.push_back(']');
  }
  return host;
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  // Only these four schemes have a default port. In parse() they also require a host and get "/"
  // for an empty path.
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  return std::nullopt;
}

struct ParsedUri {
  UriUriA uri{};
  bool live = false;
  // The library's members are freed only once a successful parse has set live.
  ~ParsedUri() {
    if (live) uriFreeUriMembersA(&uri);
  }
};

// Parses `text`, which must have a scheme.
quorvane::platform::Status<UrlError> parse_into(ParsedUri& parsed, const std::string& text) {
  const char* error_at = nullptr;
  if (uriParseSingleUriExA(&parsed.uri, text.data(), text.data() + text.size(), &error_at) != URI_SUCCESS) {
    // The error position is a byte offset into text, or 0 when the library gives none.
    auto at = error_at != nullptr ? static_cast<std::size_t>(error_at - text.data()) : 0;
    return quorvane::platform::Err{UrlError{"InvalidSyntax { position: " + std::to_string(at) + " }"}};
  }
  parsed.live = true;
  // A reference with no scheme, such as "/a", can parse but is refused here.
  if (!present(parsed.uri.scheme)) return quorvane::platform::Err{UrlError{"RelativeUrlWithoutBase"}};
  return quorvane::platform::Unit{};
}

// The port as written, none when there is no port text or it is empty; a
// port equal to the scheme's default counts as none.
quorvane::platform::Result<std::optional<std::uint16_t>, UrlError> port_of(const UriUriA& uri,
                                                                           std::string_view scheme) {
  const std::string digits = text_of(uri.portText);
  // An empty port reads as none here; parse_origin refuses that case itself before calling.
  if (digits.empty()) return std::optional<std::uint16_t>{};
  unsigned long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return quorvane::platform::Err{UrlError{"InvalidPort"}};
    value = value * 10 + static_cast<unsigned long>(c - '0');
    // Checked after each digit, so a long run of digits cannot overflow value; "65536" fails at
    // its last digit.
    if (value > 65535) return quorvane::platform::Err{UrlError{"InvalidPort"}};
  }
  const auto port = static_cast<std::uint16_t>(value);
  if (default_port(scheme) == port) return std::optional<std::uint16_t>{};
  return std::optional<std::uint16_t>{port};
}

}  // namespace

quorvane::platform::Result<UrlOrigin, UrlError> Url::parse_origin(std::string_view address) {
  // The authority runs from the "//" after the scheme's colon to the first
  // "/", "?" or "#" after it.
  const std::size_t colon = address.find(':');
  // "mailto:x" fails here, because the first colon is the scheme's own and no "//" follows it.
  if (colon == std::string_view::npos || address.substr(colon + 1, 2) != "//") {
    return quorvane::platform::Err{UrlError{"NoAuthority"}};
  }
  const std::string owned(address.substr(0, address.find_first_of("/?#", colon + 3)));
  ParsedUri parsed;
  if (auto ok = parse_into(parsed, owned); !ok) return quorvane::platform::Err{std::move(ok).error()};

  UrlOrigin origin;
  origin.scheme = ascii_lowered(text_of(parsed.uri.scheme));
  origin.host = host_of(parsed.uri);
  if (origin.host.empty()) return quorvane::platform::Err{UrlError{"EmptyHost"}};
  if (present(parsed.uri.portText) && parsed.uri.portText.first == parsed.uri.portText.afterLast) {
    return quorvane::platform::Err{UrlError{"InvalidPort"}};
  }
  auto port = port_of(parsed.uri, origin.scheme);
  if (!port) return quorvane::platform::Err{std::move(port).error()};
  origin.port = port.value();
  origin.has_userinfo = present(parsed.uri.userInfo);
  return origin;
}

quorvane::platform::Result<Url, UrlError> Url::parse(std::string_view text) {
  std::string owned(text);
  ParsedUri parsed;
  if (auto ok = parse_into(parsed, owned); !ok) return quorvane::platform::Err{std::move(ok).error()};
  // Normalises in place before any piece is read, so href and path follow the normalised form
  // rather than the input text.
  if (uriNormalizeSyntaxA(&parsed.uri) != URI_SUCCESS) return quorvane::platform::Err{UrlError{"InvalidSyntax"}};

  Url url;
  url.scheme_ = ascii_lowered(text_of(parsed.uri.scheme));
  const bool special = default_port(url.scheme_).has_value();
  // A present host range marks an authority; it decides the leading slash and how href begins.
  const bool has_authority = present(parsed.uri.hostText);
  url.host_ = host_of(parsed.uri);
  if (special && url.host_.empty()) return quorvane::platform::Err{UrlError{"EmptyHost"}};

  auto port = port_of(parsed.uri, url.scheme_);
  if (!port) return quorvane::platform::Err{std::move(port).error()};
  url.port_ = port.value();

  std::string path;
  bool first = true;
  for (const UriPathSegmentA* seg = parsed.uri.pathHead; seg != nullptr; seg = seg->next) {
    if (!first || has_authority || parsed.uri.absolutePath == URI_TRUE) path += '/';
    path += text_of(seg->text);
    first = false;
  }
  if (path.empty() && special) path.push_back('/');
  url.path_ = path;

  url.has_userinfo_ = present(parsed.uri.userInfo);
  if (has_authority) {
    // Starting from origin() gives href the lowered scheme and host, without a default port.
    url.href_ = url.origin();
    // Credentials, kept in the address but never in its origin.
    if (url.has_userinfo_) url.href_.insert(url.scheme_.size() + 3, text_of(parsed.uri.userInfo).append("@"));
  } else {
    // For example, "mailto:a@b" gives "mailto:" followed by the path.
    url.href_ = url.scheme_ + ":";
  }
  url.href_ += url.path_;
  if (present(parsed.uri.query)) url.href_.append("?").append(text_of(parsed.uri.query));
  if (present(parsed.uri.fragment)) url.href_.append("#").append(text_of(parsed.uri.fragment));
  return url;
}

std::string Url::origin() const {
  std::string text = scheme_;
  text.append("://").append(host_);
  if (port_) text.append(":").append(std::to_string(*port_));
  return text;
}

}  // namespace trellis
