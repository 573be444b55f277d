// The program's own asset table: the placeholder page under "/index.html".
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/parts.hpp"

namespace quorvane {
namespace {

// Reads the whole file as bytes; a path that cannot be opened gives an empty vector, which then
// fails the comparisons that use it.
std::vector<std::uint8_t> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AssetTable, ServesThePlaceholderPageUnderItsOneKey) {
  const trellis::AssetTable table = assemble_asset_table();
  const auto page = table.load_asset("/index.html");
  ASSERT_TRUE(page.has_value());
  // The macro names the page file on disk, and the served asset must match it byte for byte.
  EXPECT_EQ(*page, read_file(QUORVANE_DIST_INDEX));
  // Decoded afresh each time: a second call gives its own equal bytes.
  const auto again = table.load_asset("/index.html");
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, *page);
  // Different buffer addresses show that the second call did not hand back the first call's
  // storage.
  EXPECT_NE(again->data(), page->data());
}

TEST(AssetTable, ThePageIsTheFrenchLoadingPageInFifteenLines) {
  const auto page = assemble_asset_table().load_asset("/index.html");
  ASSERT_TRUE(page.has_value());
  const std::string text(page->begin(), page->end());
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.back(), '\n');
  std::vector<std::string> lines;
  // Splits on newlines. Because the text ends in a newline, find never returns npos, so at lands
  // exactly on text.size() and the loop ends.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  const std::string_view expected[] = {
      "<!DOCTYPE html>",
      "<html lang=\"fr\">",
      "<head>",
      "  <meta charset=\"UTF-8\">",
      "  <title>Quorvane</title>",
      "  <style>",
      "    html,body{margin:0;height:100%;background:#1a1c1f;color:#e8ebf2;",
      "      font-family:system-ui,sans-serif;display:flex;align-items:center;justify-content:center}",
      "  </style>",
      "</head>",
      "<body>",
      "",  // the comment, checked below
      "  <p>Chargement de Quorvane\u2026</p>",
      "</body>",
      "</html>",
  };
  ASSERT_EQ(lines.size(), std::size(expected));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The twelfth line holds an HTML comment whose text is not pinned; only its shape is checked
    // below.
    if (i == 11) continue;
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  }
  EXPECT_TRUE(lines[11].starts_with("  <!-- ")) << lines[11];
  EXPECT_TRUE(lines[11].ends_with(" -->")) << lines[11];
  // Searching for "--" from index 6, just past the opening "<!--", must first hit the closing
  // "-->", so the comment holds no inner "--" and nothing follows it.
  EXPECT_EQ(lines[11].find("--", 6), lines[11].size() - 3) << "one comment, nothing after it";
}

TEST(AssetTable, OtherKeysGiveNothing) {
  const trellis::AssetTable table = assemble_asset_table();
  // Each near miss of "/index.html" must find nothing: no leading slash, another case, the root,
  // empty, no extension, a trailing slash. Lookup is exact.
  for (std::string_view key : {"index.html", "/Index.html", "/index.HTML", "/", "", "/index", "/index.html/"}) {
    EXPECT_FALSE(table.load_asset(key).has_value()) << key;
  }
}

TEST(AssetTable, HoldsOneCompressedEntryAndNoCspHashes) {
  const trellis::AssetTable table = assemble_asset_table();
  EXPECT_EQ(table.asset_map().hash_key, 0xE207DE9EB6020399ULL);
  ASSERT_EQ(table.asset_map().displacements.size(), 1U);
  EXPECT_EQ(table.asset_map().displacements[0], std::make_pair(0U, 0U));

  const auto entries = table.asset_entries();
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].first, "/index.html");
  // The same data pointer shows that the entries view aliases the map's stored bytes rather than
  // copying them.
  EXPECT_EQ(entries[0].second.data(), table.asset_map().entries[0].second.data());
  const auto page_size = read_file(QUORVANE_DIST_INDEX).size();
  EXPECT_LT(entries[0].second.size(), page_size);  // still compressed
  // The stream header declares a 22-bit window: bit 1, then 5 in three bits.
  EXPECT_EQ(entries[0].second[0] & 0x0F, 0x0B);

  EXPECT_TRUE(table.global_csp_hashes().empty());
  EXPECT_TRUE(table.page_csp_hashes().displacements.empty());
  EXPECT_TRUE(table.page_csp_hashes().entries.empty());
  EXPECT_EQ(table.page_csp_hashes().hash_key, 0xE207DE9EB6020399ULL);
  // CSP hash lookup gives an empty list for the page key and for its near misses alike.
  for (std::string_view key : {"/index.html", "/", "index.html"}) EXPECT_TRUE(table.csp_hashes_for(key).empty());
}

TEST(AssetTable, APageStreamCutShortGivesNothing) {
  // A span over the stored compressed page; first(size - 1) below drops its final byte.
  const auto stored = assemble_asset_table().asset_entries().at(0).second;
  constexpr std::pair<std::uint32_t, std::uint32_t> pair[] = {{0, 0}};
  const std::pair<std::string_view, trellis::StoredBytes> cut[] = {{"/index.html", stored.first(stored.size() - 1)}};
  // A one-entry table built by hand from the same displacement pair and hash key, holding the
  // truncated stream and no CSP hashes.
  const trellis::AssetTable table(trellis::PerfectHashMap<trellis::StoredBytes>{pair, cut, 0xE207DE9EB6020399ULL}, {},
                                  {});
  // Decoding a cut stream yields no value rather than partial bytes.
  EXPECT_FALSE(table.load_asset("/index.html").has_value());
}

}  // namespace
}  // namespace quorvane
