#include "shell/bridge/responder.hpp"

namespace trellis {

bool ReplySlot::reply(CommandReply reply) {
  ReplyFunction function;
  {
    std::lock_guard hold(lock_);
    function = std::move(function_);
    function_ = nullptr;
  }
  // The transport runs outside the lock: it may re-enter the shell.
  if (!function) return false;
  function(std::move(reply));
  return true;
}

bool ReplySlot::open() const {
  std::lock_guard hold(lock_);
  return static_cast<bool>(function_);
}

}  // namespace trellis
