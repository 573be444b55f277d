// The asset table's lookup and decoder, over a table generated from a folder
// of test files: every key the generator wrote must be found by the C++
// lookup, and decode to the file's bytes.
#include "shell/assets/asset_table.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "shell/assets/siphash.hpp"
#include "tests/shell/assets/asset_fixture_table.hpp"

namespace trellis {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Reads the file in binary mode, so the bytes compare with no newline translation.
Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

AssetTable fixture_table() {
  // The table as generated from the fixture folder, with its global and per-page CSP hash tables.
  return AssetTable(fixture::kAssetMap, fixture::kGlobalCspHashes, fixture::kPageCspHashes);
}

// Every file of the fixture folder, by the key the shell asks for.
std::vector<std::pair<std::string, fs::path>> fixture_files() {
  std::vector<std::pair<std::string, fs::path>> out;
  const fs::path root(QUORVANE_ASSET_FIXTURE_DIR);
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    // A key is "/" plus the path relative to the folder with forward slashes, the form the table's
    // keys use.
    std::string key(1, '/');
    key.append(fs::relative(e.path(), root).generic_string());
    out.emplace_back(std::move(key), e.path());
  }
  return out;
}

TEST(SipHash13, GivesTheKnownValueForTheIndexKey) {
  // A fixed expected value for one key under a fixed seed pair; only the low 32 bits of `h2` are
  // compared.
  const SipHash128 h = siphash13_128(0, 0xE207DE9EB6020399ULL, "/index.html");
  EXPECT_EQ(h.h1, 0x67E90F015BA0187FULL);
  EXPECT_EQ(static_cast<std::uint32_t>(h.h2), 0xBE836062U);
}

TEST(SipHash13, EveryTailLengthAndTheKeyMatter) {
  // Lengths 0 to 16 cover every tail of the last word; no two may agree.
  const std::string text = "0123456789abcdefg";
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  for (std::size_t n = 0; n <= text.size(); ++n) {
    // Prefixes of 0 through 17 bytes give 18 hashes, and the set size proves they are all
    // distinct.
    const SipHash128 h = siphash13_128(0, 1, std::string_view(text).substr(0, n));
    seen.emplace(h.h1, h.h2);
  }
  EXPECT_EQ(seen.size(), text.size() + 1);
  // Changing either half of the key must change the hash.
  EXPECT_NE(siphash13_128(0, 1, "/index.html"), siphash13_128(0, 2, "/index.html"));
  EXPECT_NE(siphash13_128(1, 1, "/index.html"), siphash13_128(0, 1, "/index.html"));
}

TEST(AssetTable, FindsEveryGeneratedKeyWithTheFilesBytes) {
  const AssetTable table = fixture_table();
  const auto files = fixture_files();
  // The fixture holds nine files. With more than one displacement bucket, lookups exercise the
  // displacement step and not only a single bucket.
  ASSERT_EQ(files.size(), 9U);
  ASSERT_EQ(table.asset_map().entries.size(), files.size());
  ASSERT_GT(table.asset_map().displacements.size(), 1U);  // more than one bucket
  for (const auto& [key, path] : files) {
    const auto loaded = table.load_asset(key);
    ASSERT_TRUE(loaded.has_value()) << key;
    // The stored bytes must decode to exactly the file's bytes.
    EXPECT_EQ(*loaded, read_file(path)) << key;
  }
}

TEST(AssetTable, KeysAreExactAndCaseSensitive) {
  const AssetTable table = fixture_table();
  const std::string_view misses[] = {
      "index.html",
      "/INDEX.HTML",
      "/index.htm",
      "/index.html/",
      "//index.html",
      "/",
      "",
      "/css",
      "/css/",
      "css/site.css",
      "/css\\site.css",
      "/caf\u00c9.txt",
      "/cafe.txt",
      "/no/such/page",
      std::string_view("/index.html\0", 12),
  };
  // The twelve-byte key with a trailing NUL must miss, so the comparison covers the key's full
  // length.
  for (std::string_view key : misses) EXPECT_FALSE(table.load_asset(key).has_value()) << key;
  // "/Index.html" is a separate fixture file with its own text, which shows that keys differing
  // only in case are distinct entries.
  EXPECT_EQ(*table.load_asset("/Index.html"), Bytes({'c', 'a', 'p', 'i', 't', 'a', 'l', '\n'}));
}

TEST(AssetTable, EntriesInSlotOrderStillCompressed) {
  const AssetTable table = fixture_table();
  const auto entries = table.asset_entries();
  ASSERT_EQ(entries.size(), table.asset_map().entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].first, table.asset_map().entries[i].first);
    // Equal data pointers show that the entries borrow the map's stored bytes, which are still
    // compressed and not copied.
    EXPECT_EQ(entries[i].second.data(), table.asset_map().entries[i].second.data());  // borrowed
    EXPECT_EQ(entries[i].second.size(), table.asset_map().entries[i].second.size());
  }
}

// One pair and one entry: every key lands in slot 0 and only the key
// comparison decides.
constexpr std::pair<std::uint32_t, std::uint32_t> kOnePair[] = {{0, 0}};

struct BrokenStream {
  const char* what;
  Bytes stored;
};

// Truncations at 0 bytes, 1 byte, half and one byte short, plus a stray trailing zero byte, are
// made for three entries. A plain text and a header with reserved window bits are added. Each case
// sits alone in a one-pair map, so lookup always reaches it and only decoding can fail, which must
// give no value.
TEST(AssetTable, BrokenStreamsGiveNothing) {
  const auto& entries = fixture::kAssetMap.entries;
  std::vector<BrokenStream> cases;
  for (const auto& [key, stored] : entries) {
    if (key != "/noise.bin" && key != "/big/repeat.txt" && key != "/index.html") continue;
    const Bytes whole(stored.begin(), stored.end());
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, whole.size() / 2, whole.size() - 1}) {
      cases.push_back({"cut short", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut))});
    }
    Bytes trailing = whole;
    trailing.push_back(0);
    cases.push_back({"bytes after the stream", trailing});
  }
  cases.push_back({"not brotli", Bytes{'<', 'h', 't', 'm', 'l', '>'}});
  cases.push_back({"reserved window bits", Bytes{0x11, 0x00}});

  for (const auto& c : cases) {
    const std::pair<std::string_view, StoredBytes> entry[] = {{"/x", c.stored}};
    const AssetTable table(PerfectHashMap<StoredBytes>{kOnePair, entry, 7}, {}, PerfectHashMap<CspHashList>{});
    EXPECT_FALSE(table.load_asset("/x").has_value()) << c.what << ", " << c.stored.size() << " bytes";
  }
}

TEST(AssetTable, AnEmptyMapFindsNothing) {
  const std::pair<std::string_view, StoredBytes> entry[] = {{"/x", {}}};
  // A map with entries but no pairs finds nothing, and a default-built map finds nothing even for
  // an empty key.
  const PerfectHashMap<StoredBytes> no_pairs{{}, entry, 7};
  EXPECT_EQ(no_pairs.find("/x"), nullptr);
  EXPECT_EQ(PerfectHashMap<StoredBytes>{}.find(""), nullptr);
}

TEST(AssetTable, CspHashesAreTheGlobalOnesThenThePagesOwn) {
  constexpr CspHashItem global[] = {{CspHashKind::Script, "'sha256-g1'"}, {CspHashKind::Style, "'sha256-g2'"}};
  constexpr CspHashItem page[] = {{CspHashKind::Style, "'sha256-p1'"}};
  const std::pair<std::string_view, CspHashList> pages[] = {{"/index.html", page}};
  // Pages are looked up in their own one-pair map, and the global list is passed as a plain array.
  const AssetTable table(fixture::kAssetMap, global, PerfectHashMap<CspHashList>{kOnePair, pages, 7});

  // The global hashes come first, in their given order, followed by the page's own.
  const auto for_index = table.csp_hashes_for("/index.html");
  ASSERT_EQ(for_index.size(), 3U);
  EXPECT_EQ(for_index[0].hash, "'sha256-g1'");
  EXPECT_EQ(for_index[1].hash, "'sha256-g2'");
  EXPECT_EQ(for_index[2].hash, "'sha256-p1'");
  EXPECT_EQ(for_index[2].kind, CspHashKind::Style);

  // A key absent from the page map gets only the two global hashes.
  const auto for_other = table.csp_hashes_for("/app.js");
  ASSERT_EQ(for_other.size(), 2U);
  EXPECT_EQ(for_other[1].hash, "'sha256-g2'");

  // The generated fixture tables hold no hashes for the start page.
  EXPECT_TRUE(fixture_table().csp_hashes_for("/index.html").empty());
}

}  // namespace
}  // namespace trellis
