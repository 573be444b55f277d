#pragma once
// A cloneable handle to the running application: its configuration and its
// managed state. The application outlives every handle.
#include "shell/bridge/managed_state.hpp"
#include "shell/config/shell_config.hpp"

namespace trellis {

class BridgeHost;

class ApplicationHandle {
 public:
  explicit ApplicationHandle(BridgeHost& host) noexcept : host_(&host) {}

  const ShellConfig& config() const noexcept;
  ManagedState& state() const noexcept;
  BridgeHost& host() const noexcept { return *host_; }

 private:
  BridgeHost* host_;
};

}  // namespace trellis
