#pragma once
// Maps keyed by text, ordered by the keys' bytes (unsigned), a key that begins
// another first. Inserting a present key keeps the stored key text, stores the
// new value and hands the old one back.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace trellis {

template <class V, class K = std::string>
class OrderedMap {
 public:
  using map_type = std::map<K, V, std::less<>>;
  using const_iterator = typename map_type::const_iterator;

  std::optional<V> insert(K key, V value) {
    // Tables are built in key order: hinting at the end places a key past
    // the last one without a search, and costs one comparison otherwise.
    const std::size_t before = map_.size();
    const auto at = map_.try_emplace(map_.end(), std::move(key), std::move(value));
    if (map_.size() != before) return std::nullopt;
    // try_emplace left `value` untouched when the key was present.
    std::optional<V> old(std::move(at->second));
    at->second = std::move(value);
    return old;
  }

  template <class Q>
  const V* find(const Q& key) const {
    auto at = map_.find(key);
    return at == map_.end() ? nullptr : &at->second;
  }

  std::size_t size() const noexcept { return map_.size(); }
  bool empty() const noexcept { return map_.empty(); }
  const_iterator begin() const noexcept { return map_.begin(); }
  const_iterator end() const noexcept { return map_.end(); }

  friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

 private:
  map_type map_;
};

// The text-keyed form used by the manifests and the access table.
template <class V>
using OrderedTextMap = OrderedMap<V, std::string>;

}  // namespace trellis
