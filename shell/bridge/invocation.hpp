#pragma once
// One call from a page, as the invoke handler receives it.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/acl/access_entry.hpp"

namespace trellis {

class App;

// Success or error, each carrying a JSON value.
struct CommandReply {
  bool success = true;
  nlohmann::json value;
  static CommandReply ok(nlohmann::json v) { return {true, std::move(v)}; }
  static CommandReply error(nlohmann::json v) { return {false, std::move(v)}; }
};

using ReplyFunction = std::function<void(CommandReply)>;

// The transport's reply function behind a lock: taken out on the first reply,
// so a call is answered at most once.
class ReplySlot {
 public:
  explicit ReplySlot(ReplyFunction f) : function_(std::move(f)) {}
  bool reply(CommandReply reply) {
    ReplyFunction f;
    {
      std::lock_guard hold(lock_);
      f = std::move(function_);
      function_ = nullptr;
    }
    if (!f) return false;
    f(std::move(reply));
    return true;
  }

 private:
  std::mutex lock_;
  ReplyFunction function_;
};

class CommandResponder {
 public:
  explicit CommandResponder(std::shared_ptr<ReplySlot> slot) : slot_(std::move(slot)) {}
  void respond(CommandReply reply) { slot_->reply(std::move(reply)); }

 private:
  std::shared_ptr<ReplySlot> slot_;
};

struct InvokeMessage {
  App* app = nullptr;
  std::string window_label;
  std::string webview_label;
  std::string command;
  nlohmann::json arguments;
};

struct CommandInvocation {
  InvokeMessage message;
  CommandResponder responder;
  std::optional<std::vector<AccessEntry>> access_entries;
};

// Takes a call by value; true when it handled it.
using InvokeHandler = std::function<bool(CommandInvocation)>;

}  // namespace trellis
