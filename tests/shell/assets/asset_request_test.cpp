/*
 * `asset_candidates` turns a request path into the keys to try. `serve_asset` asks an
 * `AssetProvider` for each key in turn and returns the first hit with its key, bytes and
 * `content_type_for` value. `MapProvider` serves texts from a map and counts its `load_asset`
 * calls, so tests can check how many keys were tried.
 */
#include "shell/assets/asset_request.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace trellis {
namespace {

struct Candidates {
  std::string_view request_path;
  std::array<std::string_view, 3> first_three;  // the fourth is always "/index.html"
};

// The rows show the rule. One trailing "/" is dropped, then the path is percent-decoded once. The
// candidates are the path, the path with ".html" appended and the path with "/index.html"
// appended, each with empty components removed. For example, "/a//" loses one "/" to give "/a/",
// so the candidates are "/a", then "/a/.html", then "/a//index.html" cleaned to "/a/index.html".
// An empty or root path starts from "/index.html".
TEST(AssetCandidates, FollowThePathRule) {
  const Candidates cases[] = {
      {"", {"/index.html", "/index.html.html", "/index.html/index.html"}},
      {"/", {"/index.html", "/index.html.html", "/index.html/index.html"}},
      {"/index.html", {"/index.html", "/index.html.html", "/index.html/index.html"}},
      {"/about", {"/about", "/about.html", "/about/index.html"}},
      {"/about/", {"/about", "/about.html", "/about/index.html"}},
      {"/no/such/page", {"/no/such/page", "/no/such/page.html", "/no/such/page/index.html"}},
      {"no/leading", {"/no/leading", "/no/leading.html", "/no/leading/index.html"}},
      {"/caf%C3%A9.txt", {"/caf\u00e9.txt", "/caf\u00e9.txt.html", "/caf\u00e9.txt/index.html"}},
      {"/a%20b", {"/a b", "/a b.html", "/a b/index.html"}},
      // Decoded once only: "%2541" is "%41", not "A".
      {"/%2541", {"/%41", "/%41.html", "/%41/index.html"}},
      // An encoded slash separates parts like any other.
      {"/a%2Fb", {"/a/b", "/a/b.html", "/a/b/index.html"}},
      // Only one trailing "/" goes before decoding, and empty parts vanish.
      {"/a//", {"/a", "/a/.html", "/a/index.html"}},
      {"//a//b", {"/a/b", "/a/b.html", "/a/b/index.html"}},
      {"/%2F", {"/", "/.html", "/index.html"}},
  };
  for (const auto& c : cases) {
    const auto got = asset_candidates(c.request_path);
    ASSERT_EQ(got.size(), 4U) << c.request_path;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(got[i], c.first_three[i]) << c.request_path << " #" << i;
    EXPECT_EQ(got[3], "/index.html") << c.request_path;
  }
}

// Any "%" not followed by two hex digits, anywhere in the path, gives the start page as the only
// candidate.
TEST(AssetCandidates, BadEscapesGetOnlyTheStartPage) {
  for (std::string_view path :
       {"/%", "/%4", "/a%", "/%zz", "/%G1", "/%1G", "/%%41", "/x%2", "/%-1", "/% 1", "/bad%zzescape", "/ok/%zz/"}) {
    EXPECT_EQ(asset_candidates(path), std::vector<std::string>{"/index.html"}) << path;
  }
}

// Only the last component's extension counts, with any case, so a dot in a directory name or a
// bare trailing dot gives the octet-stream default.
TEST(ContentType, ByExtensionInAnyCase) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/index.html", "text/html"},
      {"/INDEX.HTML", "text/html"},
      {"/app.js", "text/javascript"},
      {"/a/site.css", "text/css"},
      {"/logo.svg", "image/svg+xml"},
      {"/icon.png", "image/png"},
      {"/data.json", "application/json"},
      {"/font.woff2", "font/woff2"},
      {"/mod.wasm", "application/wasm"},
      {"/noext", "application/octet-stream"},
      {"/dir.d/noext", "application/octet-stream"},
      {"/file.unknown", "application/octet-stream"},
      {"/trailing.", "application/octet-stream"},
  };
  for (const auto& [key, type] : cases) EXPECT_EQ(content_type_for(key), type) << key;
}

using Texts = std::map<std::string, std::string, std::less<>>;

// A provider over plain texts, as the table would give them decoded.
class MapProvider final : public AssetProvider {
 public:
  explicit MapProvider(Texts assets) : assets_(std::move(assets)) {}
  void prepare_assets(App&) override {}
  // Counts every call, misses included, which is how the tests below see the number of tries.
  std::optional<std::vector<std::uint8_t>> load_asset(std::string_view key) const override {
    ++calls;
    auto it = assets_.find(key);
    if (it == assets_.end()) return std::nullopt;
    return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
  }
  std::vector<AssetEntry> asset_entries() const override { return {}; }
  std::vector<CspHashItem> csp_hashes_for(std::string_view) const override { return {}; }
  // Mutable so the const `load_asset` can count, and so tests can reset it between calls.
  mutable int calls = 0;

 private:
  Texts assets_;
};

TEST(ServeAsset, TriesTheCandidatesInOrder) {
  const MapProvider site(Texts{{"/index.html", "home"},
                               {"/about.html", "about"},
                               {"/docs/index.html", "docs"},
                               {"/docs", "raw docs"},
                               {"/app.js", "js"}});
  struct Case {
    std::string_view request_path;
    std::string_view key;
    std::string_view body;
  };
  // "/docs" finds the raw "/docs" entry before "/docs/index.html" because the bare path is tried
  // first. "/%61pp.js" decodes to "/app.js". An unknown path falls through to the start page.
  const Case cases[] = {
      {"/", "/index.html", "home"},
      {"/index.html", "/index.html", "home"},
      {"/about", "/about.html", "about"},
      {"/docs", "/docs", "raw docs"},
      {"/docs/", "/docs", "raw docs"},
      {"/app.js", "/app.js", "js"},
      {"/no/such/page", "/index.html", "home"},
      {"/%61pp.js", "/app.js", "js"},
  };
  for (const auto& c : cases) {
    const auto served = serve_asset(site, c.request_path);
    ASSERT_TRUE(served.has_value()) << c.request_path;
    EXPECT_EQ(served->key, c.key) << c.request_path;
    EXPECT_EQ(std::string(served->bytes.begin(), served->bytes.end()), c.body) << c.request_path;
    EXPECT_EQ(served->content_type, content_type_for(c.key));
  }
}

TEST(ServeAsset, NotFoundAfterFourTries) {
  const MapProvider empty(Texts{});
  // With nothing stored, all four candidates miss and no bytes are returned.
  EXPECT_FALSE(serve_asset(empty, "/anything").has_value());
  EXPECT_EQ(empty.calls, 4);
}

// The literal "/bad%zzescape" entry is never tried: a bad escape sends only "/index.html" to the
// provider.
TEST(ServeAsset, ABadEscapeGetsTheStartPageInOneTry) {
  const MapProvider site(Texts{{"/index.html", "home"}, {"/bad%zzescape", "literal"}});
  for (std::string_view path : {"/bad%zzescape", "/%", "/a%"}) {
    site.calls = 0;
    const auto served = serve_asset(site, path);
    ASSERT_TRUE(served.has_value()) << path;
    EXPECT_EQ(served->key, "/index.html") << path;
    EXPECT_EQ(std::string(served->bytes.begin(), served->bytes.end()), "home") << path;
    EXPECT_EQ(site.calls, 1) << path;
  }
  const MapProvider empty(Texts{});
  // When the start page is missing too, a bad escape gives no result.
  EXPECT_FALSE(serve_asset(empty, "/%zz").has_value());
}

}  // namespace
}  // namespace trellis
