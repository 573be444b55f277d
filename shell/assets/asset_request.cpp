/*
 * Turns a request path on the asset origin into an ordered list of asset keys, asks the provider
 * for each in turn, and pairs the first hit with a MIME type taken from that key's extension.
 * Every candidate is built through asset_key, so each is normalized to one leading slash and no
 * empty parts before it reaches the provider. serve_asset picks the content type from whichever
 * candidate matched, not from the request path.
 */
#include "shell/assets/asset_request.hpp"

#include <utility>

#include "shell/text/ascii.hpp"

namespace trellis {
namespace {

struct MimeType {
  std::string_view extension;  // lower case, without the dot
  std::string_view type;
};

// content_type_for searches this table from the top, so an extension listed twice would resolve to
// its first entry.
constexpr MimeType kMimeTypes[] = {
    {"html", "text/html"},   {"htm", "text/html"},         {"js", "text/javascript"},   {"mjs", "text/javascript"},
    {"css", "text/css"},     {"json", "application/json"}, {"map", "application/json"}, {"svg", "image/svg+xml"},
    {"png", "image/png"},    {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},      {"gif", "image/gif"},
    {"webp", "image/webp"},  {"avif", "image/avif"},       {"ico", "image/x-icon"},     {"woff", "font/woff"},
    {"woff2", "font/woff2"}, {"ttf", "font/ttf"},          {"otf", "font/otf"},         {"wasm", "application/wasm"},
    {"txt", "text/plain"},   {"xml", "application/xml"},   {"pdf", "application/pdf"},  {"mp3", "audio/mpeg"},
    {"wav", "audio/wav"},    {"mp4", "video/mp4"},         {"webm", "video/webm"},
};

}  // namespace

std::string asset_key(std::string_view path) {
  std::string key;
  key.reserve(path.size() + 1);
  std::size_t at = 0;
  // The loop also runs when at equals the size, so a last part with no trailing slash is still
  // appended. For "a//b" the parts are "a", "" and "b"; the empty one fails the end > at test,
  // giving "/a/b".
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    if (end > at) {
      key.push_back('/');
      key.append(path.substr(at, end - at));
    }
    // After the last part end is the size, so at becomes size + 1 and the loop stops.
    at = end + 1;
  }
  // An empty or all-slash path has no parts and maps to the root key "/".
  if (key.empty()) key.push_back('/');
  return key;
}

std::vector<std::string> asset_candidates(std::string_view request_path) {
  // The slash is removed before decoding, so a trailing "%2F" survives as part of the decoded
  // path.
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  const std::optional<std::string> decoded = percent_decode(request_path);
  if (!decoded) return {asset_key("index.html")};
  std::string_view rest = *decoded;
  // Example: "/docs/" becomes "docs" and gives "/docs", "/docs.html", "/docs/index.html",
  // "/index.html". Both "" and "/" become "index.html", giving "/index.html" first and last.
  if (rest.empty()) {
    rest = "index.html";
  } else if (rest.starts_with('/')) {
    rest.remove_prefix(1);
  }
  const std::string path(rest);
  return {asset_key(path), asset_key(path + ".html"), asset_key(path + "/index.html"), asset_key("index.html")};
}

std::string_view content_type_for(std::string_view key) {
  const std::size_t slash = key.rfind('/');
  const std::size_t dot = key.rfind('.');
  // A dot before the last slash belongs to a directory name, as in "/v1.2/readme", so that key has
  // no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return "application/octet-stream";
  }
  // A key ending in a dot gets an empty extension, which matches no entry.
  const std::string_view extension = key.substr(dot + 1);
  for (const MimeType& m : kMimeTypes) {
    if (ascii_iequals(extension, m.extension)) return m.type;
  }
  return "application/octet-stream";
}

std::optional<ServedAsset> serve_asset(const AssetProvider& assets, std::string_view request_path) {
  // The candidate vector lives for the whole loop, so the matching key can be moved out of it into
  // the result.
  for (std::string& key : asset_candidates(request_path)) {
    if (auto bytes = assets.load_asset(key)) {
      // The type is a view of a string literal, so it outlives the key and the table lookup.
      const std::string_view type = content_type_for(key);
      return ServedAsset{std::move(key), std::move(*bytes), type};
    }
  }
  return std::nullopt;
}

}  // namespace trellis
