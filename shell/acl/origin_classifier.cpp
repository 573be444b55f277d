/*
 * Classifies an origin text as local, remote or unknown, and memoises each result in a fixed ring
 * of entries guarded by the classifier's mutex.
 */
#include "shell/acl/origin_classifier.hpp"

#include <utility>

#include "shell/text/url.hpp"

namespace trellis {

std::shared_ptr<const CallOrigin> OriginClassifier::classify_afresh(std::string_view origin) const {
  // The local test runs first, so a local address never yields a remote record.
  if (local_test_.is_local(origin)) return std::make_shared<const CallOrigin>(CallOrigin::local());
  auto url = Url::parse(origin);
  if (!url) return nullptr;
  return std::make_shared<const CallOrigin>(CallOrigin{std::move(url).value()});
}

std::shared_ptr<const CallOrigin> OriginClassifier::classify(const std::optional<std::string>& origin) const {
  if (!origin) return nullptr;
  std::lock_guard hold(lock_);
  for (std::size_t i = 0; i < used_; ++i) {
    if (cache_[i].text == *origin) return cache_[i].origin;
  }
  std::shared_ptr<const CallOrigin> classified = classify_afresh(*origin);
  // Free slots fill in order. Once all are full, next_ picks the slot to overwrite and steps on
  // modulo the size, so the ninth text replaces slot 0.
  Entry& slot = used_ < kCacheSize ? cache_[used_++] : cache_[std::exchange(next_, (next_ + 1) % kCacheSize)];
  slot.text = *origin;
  slot.origin = classified;
  return classified;
}

}  // namespace trellis
