#include "shell/text/url.hpp"

#include <uriparser/Uri.h>

#include <cctype>
#include <string>

namespace trellis {
namespace {

std::string text_of(const UriTextRangeA& range) {
  if (range.first == nullptr || range.afterLast == nullptr) return {};
  return std::string(range.first, static_cast<std::size_t>(range.afterLast - range.first));
}

bool present(const UriTextRangeA& range) { return range.first != nullptr; }

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  return std::nullopt;
}

struct ParsedUri {
  UriUriA uri{};
  bool live = false;
  ~ParsedUri() {
    if (live) uriFreeUriMembersA(&uri);
  }
};

// Parses `text`, which must have a scheme.
quorvane::platform::Status<UrlError> parse_into(ParsedUri& parsed, const std::string& text) {
  const char* error_at = nullptr;
  if (uriParseSingleUriExA(&parsed.uri, text.data(), text.data() + text.size(), &error_at) != URI_SUCCESS) {
    auto at = error_at != nullptr ? static_cast<std::size_t>(error_at - text.data()) : 0;
    return quorvane::platform::Err{UrlError{"InvalidSyntax { position: " + std::to_string(at) + " }"}};
  }
  parsed.live = true;
  if (!present(parsed.uri.scheme)) return quorvane::platform::Err{UrlError{"RelativeUrlWithoutBase"}};
  return quorvane::platform::Unit{};
}

// The port as written, none when there is no port text or it is empty; a
// port equal to the scheme's default counts as none.
quorvane::platform::Result<std::optional<std::uint16_t>, UrlError> port_of(const UriUriA& uri, std::string_view scheme) {
  const std::string digits = text_of(uri.portText);
  if (digits.empty()) return std::optional<std::uint16_t>{};
  unsigned long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return quorvane::platform::Err{UrlError{"InvalidPort"}};
    value = value * 10 + static_cast<unsigned long>(c - '0');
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
  if (colon == std::string_view::npos || address.substr(colon + 1, 2) != "//") {
    return quorvane::platform::Err{UrlError{"NoAuthority"}};
  }
  const std::string owned(address.substr(0, address.find_first_of("/?#", colon + 3)));
  ParsedUri parsed;
  if (auto ok = parse_into(parsed, owned); !ok) return quorvane::platform::Err{std::move(ok).error()};

  UrlOrigin origin;
  origin.scheme = lower(text_of(parsed.uri.scheme));
  origin.host = lower(text_of(parsed.uri.hostText));
  if (origin.host.empty()) return quorvane::platform::Err{UrlError{"EmptyHost"}};
  // An IP literal (v6 or a future form) keeps the brackets it was written in.
  const std::string_view authority = std::string_view(owned).substr(colon + 3);
  const std::size_t at = authority.rfind('@');
  if (authority.substr(at == std::string_view::npos ? 0 : at + 1).starts_with('[')) {
    origin.host = "[" + origin.host + "]";
  }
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
  if (uriNormalizeSyntaxA(&parsed.uri) != URI_SUCCESS) return quorvane::platform::Err{UrlError{"InvalidSyntax"}};

  Url url;
  url.scheme_ = lower(text_of(parsed.uri.scheme));
  const bool special = default_port(url.scheme_).has_value();
  const bool has_authority = present(parsed.uri.hostText);
  url.host_ = lower(text_of(parsed.uri.hostText));
  if (parsed.uri.hostData.ip6 != nullptr) url.host_ = "[" + url.host_ + "]";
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
  if (path.empty() && special) path = "/";
  url.path_ = path;

  std::string userinfo = text_of(parsed.uri.userInfo);
  url.has_userinfo_ = present(parsed.uri.userInfo);
  url.href_ = url.scheme_ + ":";
  if (has_authority) {
    url.href_ += "//";
    if (url.has_userinfo_) url.href_ += userinfo + "@";
    url.href_ += url.host_;
    if (url.port_) url.href_ += ":" + std::to_string(*url.port_);
  }
  url.href_ += url.path_;
  if (present(parsed.uri.query)) url.href_ += "?" + text_of(parsed.uri.query);
  if (present(parsed.uri.fragment)) url.href_ += "#" + text_of(parsed.uri.fragment);
  return url;
}

}  // namespace trellis
