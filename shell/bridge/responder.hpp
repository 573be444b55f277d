#pragma once
// The one-shot reply path of a call. The transport's reply function sits in
// a lock-guarded slot shared by the responder and the shell: whoever replies
// first takes the function out, so a call is answered at most once, and the
// shell can still answer a call whose handler dropped its responder.
#include <memory>
#include <mutex>

#include "shell/bridge/reply.hpp"

namespace trellis {

class ReplySlot {
 public:
  explicit ReplySlot(ReplyFunction function) : function_(std::move(function)) {}
  ReplySlot(const ReplySlot&) = delete;
  ReplySlot& operator=(const ReplySlot&) = delete;

  // Gives `reply` to the transport; false (and nothing sent) when the call
  // has been answered already.
  bool reply(CommandReply reply);
  // True while no reply has been given.
  bool open() const;

 private:
  mutable std::mutex lock_;
  ReplyFunction function_;
};

class CommandResponder {
 public:
  explicit CommandResponder(std::shared_ptr<ReplySlot> slot) noexcept : slot_(std::move(slot)) {}
  CommandResponder(CommandResponder&&) noexcept = default;
  CommandResponder& operator=(CommandResponder&&) noexcept = default;
  CommandResponder(const CommandResponder&) = delete;
  CommandResponder& operator=(const CommandResponder&) = delete;

  void respond(CommandReply reply) {
    if (slot_) slot_->reply(std::move(reply));
  }

 private:
  std::shared_ptr<ReplySlot> slot_;
};

}  // namespace trellis
