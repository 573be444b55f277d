/*
 * Checks OrderedTextMap, a map with text keys kept in unsigned byte order: insert hands back the
 * previous value when the key was present and keeps the existing node, find matches keys exactly,
 * and iteration walks keys in order.
 */
#include "shell/text/ordered_map.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using trellis::OrderedTextMap;

std::vector<std::string> keys_of(const OrderedTextMap<int>& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

TEST(OrderedTextMapTest, OrdersByUnsignedBytesPrefixFirst) {
  OrderedTextMap<int> map;
  // Each key is new, so every insert returns an empty optional. The expected order puts capitals
  // before lower case, a prefix before its longer forms (core before core:app), '-' before '_'
  // before letters, and the bytes above 0x7F last.
  for (const char* key : {"core:app", "log", "core", "b", "B", "\xC3\xA9", "a-b", "a_b", "ab", "a"}) {
    EXPECT_FALSE(map.insert(key, 0).has_value());
  }
  EXPECT_EQ(keys_of(map),
            (std::vector<std::string>{"B", "a", "a-b", "a_b", "ab", "b", "core", "core:app", "log", "\xC3\xA9"}));
}

TEST(OrderedTextMapTest, SecondInsertHandsBackOldValueAndKeepsStoredKey) {
  OrderedTextMap<std::string> map;
  std::string first_key = "key";
  EXPECT_FALSE(map.insert(first_key, "old").has_value());
  // The address of the stored key's characters, kept to show below that the second insert reused
  // the node rather than building a new one.
  const char* stored_key_text = map.begin()->first.data();

  const auto old = map.insert("key", "new");
  ASSERT_TRUE(old.has_value());
  EXPECT_EQ(*old, "old");
  EXPECT_EQ(map.size(), 1U);
  const std::string* stored = map.find("key");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(*stored, "new");
  // The node and its key text were kept, not replaced.
  EXPECT_EQ(map.begin()->first.data(), stored_key_text);
}

TEST(OrderedTextMapTest, ReplacingAnyKeyLeavesTheOthersInPlace) {
  // Repeats with the first, middle and last key so replacement is checked at each place in the
  // order.
  for (const char* again : {"a", "m", "z"}) {
    OrderedTextMap<int> map;
    for (const char* key : {"a", "m", "z"}) map.insert(key, 1);
    const auto old = map.insert(again, 2);
    ASSERT_TRUE(old.has_value()) << again;
    EXPECT_EQ(*old, 1);
    EXPECT_EQ(keys_of(map), (std::vector<std::string>{"a", "m", "z"}));
    const int* stored = map.find(std::string_view(again));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, 2);
  }
}

TEST(OrderedTextMapTest, FindIsExact) {
  OrderedTextMap<int> map;
  map.insert("plugin:window|title", 1);
  EXPECT_NE(map.find(std::string_view("plugin:window|title")), nullptr);
  EXPECT_EQ(map.find(std::string_view("plugin:window|Title")), nullptr);
  EXPECT_EQ(map.find(std::string_view("plugin:window|title ")), nullptr);
  EXPECT_EQ(map.find(std::string_view("plugin:window|titl")), nullptr);
}

}  // namespace
