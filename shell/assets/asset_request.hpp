#pragma once
// How a request to the shell's own asset origin becomes an asset: the
// request path turned into the keys to try, in order, and the first key the
// provider answers. Platform-independent: each backend's asset protocol
// only hands the request's path in and the result back to its web view.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/assets/asset_provider.hpp"
#include "shell/text/percent_decode.hpp"

namespace trellis {

// The asset key of a path: one leading "/", then its non-empty parts joined
// by "/" (so "a//b/" and "/a/b" both give "/a/b").
std::string asset_key(std::string_view path);

// The keys to try for a request path, in order: the path itself, the path
// with ".html", the path's "index.html", and last "/index.html". Before
// that one trailing "/" is removed, the rest percent-decoded, an empty path
// taken as "index.html" and one leading "/" removed. A path that cannot be
// decoded gets only the last, which needs no decoding: every path on the
// asset origin still finds the start page.
std::vector<std::string> asset_candidates(std::string_view request_path);

// The MIME type for an asset key, by its extension (in any case);
// "application/octet-stream" for one we do not know.
std::string_view content_type_for(std::string_view key);

struct ServedAsset {
  std::string key;                  // the candidate that was found
  std::vector<std::uint8_t> bytes;  // decoded
  std::string_view content_type;
};

// The first candidate the provider has, or nothing: the request is then
// answered as not found.
std::optional<ServedAsset> serve_asset(const AssetProvider& assets, std::string_view request_path);

}  // namespace trellis
