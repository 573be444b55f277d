#pragma once
// A window's start address: an external http(s) URL, a path inside the
// application's assets, or a URL of another scheme.
#include <cstdint>
#include <filesystem>
#include <variant>

#include "shell/text/url.hpp"

namespace trellis {

struct WindowAddress {
  enum class Kind : std::uint8_t { External = 0, App = 1, Custom = 2 };

  static WindowAddress external(Url url) { return WindowAddress{Kind::External, std::move(url)}; }
  static WindowAddress app(std::filesystem::path path) { return WindowAddress{Kind::App, std::move(path)}; }
  static WindowAddress custom(Url url) { return WindowAddress{Kind::Custom, std::move(url)}; }

  Kind kind;
  std::variant<Url, std::filesystem::path> value;

  const Url* url() const noexcept { return std::get_if<Url>(&value); }
  const std::filesystem::path* path() const noexcept { return std::get_if<std::filesystem::path>(&value); }

  friend bool operator==(const WindowAddress&, const WindowAddress&) = default;
};

}  // namespace trellis
