/*
 * Sorts address text by trying it as a URL first: text that Url::parse refuses becomes an app
 * asset path, http or https becomes External, and any other scheme becomes Custom.
 */
#include "shell/config/window_address.hpp"

namespace trellis {

WindowAddress WindowAddress::from_text(std::string_view text) {
  auto parsed = Url::parse(text);
  if (!parsed) return app(std::filesystem::path(text));
  const std::string& scheme = parsed.value().scheme();
  if (scheme == "http" || scheme == "https") return external(std::move(parsed).value());
  return custom(std::move(parsed).value());
}

}  // namespace trellis
