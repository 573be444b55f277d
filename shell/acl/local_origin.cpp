#include "shell/acl/local_origin.hpp"

#include <algorithm>

namespace trellis {
namespace {

constexpr bool is_alpha(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr char lower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
  std::string out(text.size(), '\0');
  std::transform(text.begin(), text.end(), out.begin(), lower);
  return out;
}

bool plain_host(std::string_view host) noexcept {
  if (host.empty()) return false;
  return std::all_of(host.begin(), host.end(), [](char c) { return is_alpha(c) || is_digit(c) || c == '.' || c == '-'; });
}

}  // namespace

namespace {

// The parts of a plain address as views into its text, case as written.
struct AddressView {
  std::string_view scheme;
  std::string_view host;
  std::optional<std::uint16_t> port;
};

bool iequals(std::string_view a, std::string_view lower_b) noexcept {
  if (a.size() != lower_b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower_b[i]) return false;
  }
  return true;
}

std::optional<std::uint16_t> default_port(std::string_view lower_scheme) noexcept {
  if (lower_scheme == "http") return 80;
  if (lower_scheme == "https") return 443;
  return std::nullopt;
}

// Splits without allocating; nothing when the text is not a plain address.
std::optional<AddressView> split(std::string_view text) noexcept {
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !is_alpha(text[0])) return std::nullopt;
  std::string_view scheme = text.substr(0, colon);
  for (char c : scheme) {
    if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  std::string_view rest = text.substr(colon + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));

  std::string_view host = authority;
  std::optional<std::uint16_t> port;
  if (std::size_t p = authority.find(':'); p != std::string_view::npos) {
    host = authority.substr(0, p);
    std::string_view digits = authority.substr(p + 1);
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
      if (!is_digit(c)) return std::nullopt;
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535) return std::nullopt;
    port = static_cast<std::uint16_t>(value);
  }
  if (!plain_host(host)) return std::nullopt;
  return AddressView{scheme, host, port};
}

// The port a caller's address means: as written, or its scheme's default.
std::optional<std::uint16_t> effective_port_of(const AddressView& v, std::string_view lower_scheme) noexcept {
  if (v.port) return v.port;
  return default_port(lower_scheme);
}

}  // namespace

std::optional<std::uint16_t> PlainAddress::effective_port() const noexcept {
  if (port) return port;
  return default_port(scheme);
}

std::optional<PlainAddress> PlainAddress::parse(std::string_view text) {
  auto view = split(text);
  if (!view) return std::nullopt;
  PlainAddress out{lowered(view->scheme), lowered(view->host), view->port};
  // A port equal to the scheme's default is the same as none.
  if (out.port && out.port == default_port(out.scheme)) out.port.reset();
  return out;
}

std::optional<LocalOriginTest> LocalOriginTest::make(std::string_view asset_origin,
                                                     std::optional<std::string_view> base_address,
                                                     std::vector<std::string> custom_schemes) {
  auto asset = PlainAddress::parse(asset_origin);
  if (!asset) return std::nullopt;
  LocalOriginTest test;
  test.asset_ = std::move(*asset);
  test.scheme_follows_caller_ = test.asset_.scheme == "http" || test.asset_.scheme == "https";
  if (base_address) {
    auto base = PlainAddress::parse(*base_address);
    if (!base) return std::nullopt;
    test.base_ = std::move(*base);
  }
  test.custom_hosts_.reserve(custom_schemes.size());
  for (const std::string& scheme : custom_schemes) test.custom_hosts_.push_back(lowered(scheme) + ".localhost");
  return test;
}

std::string_view LocalOriginTest::asset_scheme_for(std::string_view scheme) const noexcept {
  if (!scheme_follows_caller_) return asset_.scheme;
  return scheme == "https" ? std::string_view("https") : std::string_view("http");
}

bool LocalOriginTest::is_local(std::string_view address) const {
  auto caller = split(address);
  if (!caller) return false;
  // The caller's scheme in lower case, as one of the schemes it may equal.
  const std::string_view asset_scheme = scheme_follows_caller_ && iequals(caller->scheme, "https")
                                            ? std::string_view("https")
                                            : asset_scheme_for(std::string_view{});
  const bool asset_scheme_matches = iequals(caller->scheme, asset_scheme);

  // 1. The asset origin's scheme and host.
  if (asset_scheme_matches && iequals(caller->host, asset_.host)) return true;

  // 2. At the base address: scheme, host and port. Without a front-end
  // address the base is the asset origin, which rule 1 already covers.
  if (base_ && iequals(caller->scheme, base_->scheme) && iequals(caller->host, base_->host) &&
      effective_port_of(*caller, base_->scheme) == base_->effective_port()) {
    return true;
  }

  // 3. "<registered scheme>.localhost" under the asset origin's scheme.
  if (asset_scheme_matches) {
    for (const std::string& host : custom_hosts_) {
      if (iequals(caller->host, host)) return true;
    }
  }
  return false;
}

}  // namespace trellis
