#pragma once
// A cloneable handle to the running application: its configuration and its
// managed state. The application outlives every handle.
#include "shell/bridge/managed_state.hpp"
#include "shell/config/shell_config.hpp"

namespace trellis {

class BridgeHost;

class ApplicationHandle {
 public:
  explicit ApplicationHandle(BridgeHost& app) noexcept : app_(&app) {}

  const ShellConfig& config() const noexcept;
  ManagedState& state() const noexcept;
  BridgeHost& app() const noexcept { return *app_; }

 private:
  BridgeHost* app_;
};

}  // namespace trellis
