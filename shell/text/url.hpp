#pragma once
// Parsed absolute URLs. The parser is a library behind this small interface.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.hpp"

namespace trellis {

struct UrlError {
  std::string reason;
  // The parser's error in its debug form.
  std::string debug() const { return reason; }
  friend bool operator==(const UrlError&, const UrlError&) = default;
};

// The origin part of an address: scheme, host and port.
struct UrlOrigin {
  std::string scheme;                 // lower case
  std::string host;                   // lower case, escapes as written; an IP literal in brackets
  std::optional<std::uint16_t> port;  // none when absent or the scheme's default
  bool has_userinfo = false;
  friend bool operator==(const UrlOrigin&, const UrlOrigin&) = default;
};

class Url {
 public:
  // Parses an absolute URL. Scheme and host come back in lower case, an IP
  // literal (v6 or a future form) in its brackets; an http(s) URL with no
  // path gets "/".
  static quorvane::platform::Result<Url, UrlError> parse(std::string_view text);
  // Reads only the origin part of an address, "<scheme>://<authority>":
  // whatever follows the authority (path, query, fragment) is not looked at,
  // so it may hold what parse() refuses, such as escapes that do not decode.
  // Nothing is decoded or normalised but the case of scheme and host; an IP
  // literal keeps its brackets, as in parse(). Fails without an authority,
  // with an empty host, or with a port that is empty or not a number up to
  // 65535.
  static quorvane::platform::Result<UrlOrigin, UrlError> parse_origin(std::string_view address);

  const std::string& href() const noexcept { return href_; }
  const std::string& scheme() const noexcept { return scheme_; }
  const std::string& host() const noexcept { return host_; }
  std::optional<std::uint16_t> port() const noexcept { return port_; }
  const std::string& path() const noexcept { return path_; }
  bool has_userinfo() const noexcept { return has_userinfo_; }
  // "<scheme>://<host>", then ":<port>" when the port is not the scheme's
  // default; no credentials. An address without a host ("mailto:...") gives
  // "<scheme>://".
  std::string origin() const;

  friend bool operator==(const Url& a, const Url& b) noexcept { return a.href_ == b.href_; }

 private:
  std::string href_;
  std::string scheme_;
  std::string host_;
  std::optional<std::uint16_t> port_;
  std::string path_;
  bool has_userinfo_ = false;
};

}  // namespace trellis
