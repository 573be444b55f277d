#pragma once
// What a command answers: success or error, each carrying a JSON value.
#include <functional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace trellis {

struct CommandReply {
  bool success = true;
  nlohmann::json value;
  static CommandReply ok(nlohmann::json v) { return {true, std::move(v)}; }
  static CommandReply error(nlohmann::json v) { return {false, std::move(v)}; }
  friend bool operator==(const CommandReply&, const CommandReply&) = default;
};

// How a transport carries one reply back to the calling page.
using ReplyFunction = std::function<void(CommandReply)>;

}  // namespace trellis
