#include "shell/acl/local_origin.hpp"

#include <algorithm>

#include "shell/text/ascii.hpp"

namespace trellis {
namespace {

bool plain_host(std::string_view host) noexcept {
  if (host.empty()) return false;
  return std::all_of(host.begin(), host.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-'; });
}

}  // namespace

std::optional<UrlOrigin> plain_origin(std::string_view address) {
  auto origin = Url::parse_origin(address);
  if (!origin || origin.value().has_userinfo || !plain_host(origin.value().host)) return std::nullopt;
  return std::move(origin).value();
}

std::optional<LocalOriginTest> LocalOriginTest::make(std::string_view asset_origin,
                                                     std::optional<std::string_view> base_address,
                                                     std::vector<std::string> custom_schemes) {
  auto asset = plain_origin(asset_origin);
  if (!asset) return std::nullopt;
  LocalOriginTest test;
  test.asset_ = std::move(*asset);
  test.scheme_follows_caller_ = test.asset_.scheme == "http" || test.asset_.scheme == "https";
  if (base_address) {
    auto base = plain_origin(*base_address);
    if (!base) return std::nullopt;
    test.base_ = std::move(*base);
  }
  test.custom_hosts_.reserve(custom_schemes.size());
  for (std::string& scheme : custom_schemes) {
    test.custom_hosts_.push_back(ascii_lowered(std::move(scheme)) + ".localhost");
  }
  return test;
}

bool LocalOriginTest::is_local(std::string_view address) const {
  const auto caller = plain_origin(address);
  if (!caller) return false;
  // The asset origin's scheme as this caller sees it.
  const std::string_view asset_scheme = !scheme_follows_caller_     ? std::string_view(asset_.scheme)
                                        : caller->scheme == "https" ? std::string_view("https")
                                                                    : std::string_view("http");
  const bool asset_scheme_matches = caller->scheme == asset_scheme;

  // 1. The asset origin's scheme and host.
  if (asset_scheme_matches && caller->host == asset_.host) return true;

  // 2. At the base address: scheme, host and port (a default port reads as
  // none on both sides). Without a front-end address the base is the asset
  // origin, which rule 1 already covers.
  if (base_ && caller->scheme == base_->scheme && caller->host == base_->host && caller->port == base_->port) {
    return true;
  }

  // 3. "<registered scheme>.localhost" under the asset origin's scheme.
  return asset_scheme_matches &&
         std::find(custom_hosts_.begin(), custom_hosts_.end(), caller->host) != custom_hosts_.end();
}

}  // namespace trellis
