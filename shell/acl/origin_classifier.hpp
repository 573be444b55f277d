#pragma once
// The class of a calling page's origin as the access gate needs it: local,
// remote with its parsed address, or unknown (none reported, or nothing that
// parses). The class is a function of the origin text alone, and a web view
// reports the same few texts call after call, so each distinct text is
// classified once and kept in a small cache; a text not in the cache is
// classified afresh, exactly as it would be without one.
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "shell/acl/authority.hpp"
#include "shell/acl/local_origin.hpp"

namespace trellis {

class OriginClassifier {
 public:
  explicit OriginClassifier(LocalOriginTest local_test) : local_test_(std::move(local_test)) {}
  OriginClassifier(const OriginClassifier&) = delete;
  OriginClassifier& operator=(const OriginClassifier&) = delete;

  // The origin of a call whose page the engine reported at `origin`; null
  // for an unknown origin. The record is shared with the cache and never
  // changes.
  std::shared_ptr<const CallOrigin> classify(const std::optional<std::string>& origin) const;

  const LocalOriginTest& local_test() const noexcept { return local_test_; }

  // How many distinct origin texts are kept; the oldest goes first.
  static constexpr std::size_t kCacheSize = 8;

 private:
  std::shared_ptr<const CallOrigin> classify_afresh(std::string_view origin) const;

  struct Entry {
    std::string text;
    std::shared_ptr<const CallOrigin> origin;  // null: unknown
  };

  LocalOriginTest local_test_;
  mutable std::mutex lock_;
  mutable std::array<Entry, kCacheSize> cache_;
  mutable std::size_t used_ = 0;  // entries filled, up to kCacheSize
  mutable std::size_t next_ = 0;  // the entry replaced next once all are filled
};

}  // namespace trellis
