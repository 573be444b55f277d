#pragma once
// A window address read from text, as a test host or benchmark names its
// start page: text that parses as an http(s) URL is external, as another URL
// custom, and anything else a path inside the assets.
#include <filesystem>
#include <string_view>

#include "shell/config/window_address.hpp"
#include "shell/text/url.hpp"

namespace trellis::testing {

inline WindowAddress window_address_from_text(std::string_view text) {
  auto parsed = Url::parse(text);
  if (!parsed) return WindowAddress::app(std::filesystem::path(text));
  const std::string& scheme = parsed.value().scheme();
  if (scheme == "http" || scheme == "https") return WindowAddress::external(std::move(parsed).value());
  return WindowAddress::custom(std::move(parsed).value());
}

}  // namespace trellis::testing
