#pragma once
// The shell's managed state: one value of each type, registered once and
// kept for the life of the application. Lookups hand out stable pointers.
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>

namespace trellis {

class ManagedState {
 public:
  // Keeps `value`; false, and nothing changed, when a T is managed already.
  template <class T>
  bool manage(T value) {
    return emplace<T>(std::move(value));
  }
  // The same, building the T in place (for types that cannot move).
  template <class T, class... Args>
  bool emplace(Args&&... args) {
    std::lock_guard hold(lock_);
    auto [at, inserted] = items_.try_emplace(std::type_index(typeid(T)));
    if (!inserted) return false;
    at->second = std::make_shared<T>(std::forward<Args>(args)...);
    return true;
  }

  template <class T>
  T* try_get() const {
    std::lock_guard hold(lock_);
    auto at = items_.find(std::type_index(typeid(T)));
    return at == items_.end() ? nullptr : static_cast<T*>(at->second.get());
  }

 private:
  mutable std::mutex lock_;
  std::map<std::type_index, std::shared_ptr<void>> items_;
};

}  // namespace trellis
