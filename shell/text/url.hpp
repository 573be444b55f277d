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

class Url {
 public:
  // Parses an absolute URL. Scheme and host come back in lower case; an
  // http(s) URL with no path gets "/".
  static platform::Result<Url, UrlError> parse(std::string_view text);

  const std::string& href() const noexcept { return href_; }
  const std::string& scheme() const noexcept { return scheme_; }
  const std::string& host() const noexcept { return host_; }
  std::optional<std::uint16_t> port() const noexcept { return port_; }
  // The port, or the scheme's default one (80 for http, 443 for https).
  std::optional<std::uint16_t> port_or_default() const noexcept;
  const std::string& path() const noexcept { return path_; }
  bool has_userinfo() const noexcept { return has_userinfo_; }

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
