#pragma once
// What the bridge reaches of the running application: its configuration,
// its managed state, the access authority, the built-in modules and the
// program's invoke handler. The application implements it; the bridge never
// sees more of it than this.
#include <mutex>
#include <string_view>

#include "shell/acl/authority.hpp"
#include "shell/bridge/invocation.hpp"
#include "shell/bridge/managed_state.hpp"
#include "shell/config/shell_config.hpp"

namespace trellis {

// What became of a "plugin:<module>|<command>" call offered to the modules.
enum class ModuleCall { NoModule, NoCommand, Taken };

class BridgeHost {
 public:
  virtual const ShellConfig& config() const noexcept = 0;
  virtual ManagedState& state() noexcept = 0;
  virtual const InvokeHandler& invoke_handler() const noexcept = 0;

  // The authority is consulted only under this lock.
  virtual const CommandAuthority& authority() const noexcept = 0;
  virtual std::mutex& authority_lock() const noexcept = 0;

  // Offers the call to the module of that name; when the module takes the
  // command it moves `invocation` out and replies once.
  virtual ModuleCall call_module(std::string_view module, std::string_view command, CommandInvocation& invocation) = 0;

 protected:
  BridgeHost() = default;
  BridgeHost(const BridgeHost&) = delete;
  BridgeHost& operator=(const BridgeHost&) = delete;
  ~BridgeHost() = default;
};

}  // namespace trellis
