#pragma once
// State the shell keeps for its modules beside the path resolver.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace trellis {

// The shell's view of the process environment; no command here reads it.
struct EnvironmentState {};

// Resolved command scopes; no command of this system defines one.
struct ScopeState {
  std::map<std::string, std::vector<nlohmann::json>> resolved;
};

// Data waiting for a page to fetch it through the channel-fetch command,
// by id; fetching takes it out.
class ChannelQueue {
 public:
  std::uint32_t push(nlohmann::json data) {
    std::lock_guard hold(lock_);
    std::uint32_t id = next_id_++;
    pending_.emplace(id, std::move(data));
    return id;
  }
  std::optional<nlohmann::json> take(std::uint32_t id) {
    std::lock_guard hold(lock_);
    auto at = pending_.find(id);
    if (at == pending_.end()) return std::nullopt;
    nlohmann::json data = std::move(at->second);
    pending_.erase(at);
    return data;
  }

 private:
  std::mutex lock_;
  std::uint32_t next_id_ = 1;
  std::map<std::uint32_t, nlohmann::json> pending_;
};

}  // namespace trellis
