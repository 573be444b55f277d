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

}  // namespace

std::optional<std::uint16_t> Url::port_or_default() const noexcept {
  if (port_) return port_;
  return default_port(scheme_);
}

platform::Result<Url, UrlError> Url::parse(std::string_view text) {
  std::string owned(text);
  ParsedUri parsed;
  const char* error_at = nullptr;
  if (uriParseSingleUriExA(&parsed.uri, owned.data(), owned.data() + owned.size(), &error_at) != URI_SUCCESS) {
    auto at = error_at != nullptr ? static_cast<std::size_t>(error_at - owned.data()) : 0;
    return platform::Err{UrlError{"InvalidSyntax { position: " + std::to_string(at) + " }"}};
  }
  parsed.live = true;
  if (!present(parsed.uri.scheme)) return platform::Err{UrlError{"RelativeUrlWithoutBase"}};
  if (uriNormalizeSyntaxA(&parsed.uri) != URI_SUCCESS) return platform::Err{UrlError{"InvalidSyntax"}};

  Url url;
  url.scheme_ = lower(text_of(parsed.uri.scheme));
  const bool special = default_port(url.scheme_).has_value();
  const bool has_authority = present(parsed.uri.hostText);
  url.host_ = lower(text_of(parsed.uri.hostText));
  if (parsed.uri.hostData.ip6 != nullptr) url.host_ = "[" + url.host_ + "]";
  if (special && url.host_.empty()) return platform::Err{UrlError{"EmptyHost"}};

  if (present(parsed.uri.portText)) {
    std::string digits = text_of(parsed.uri.portText);
    if (!digits.empty()) {
      unsigned long value = 0;
      for (char c : digits) {
        if (c < '0' || c > '9') return platform::Err{UrlError{"InvalidPort"}};
        value = value * 10 + static_cast<unsigned long>(c - '0');
        if (value > 65535) return platform::Err{UrlError{"InvalidPort"}};
      }
      if (default_port(url.scheme_) != static_cast<std::uint16_t>(value)) url.port_ = static_cast<std::uint16_t>(value);
    }
  }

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
