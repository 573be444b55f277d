#pragma once
// A cloneable handle to the running application: its configuration and its
// managed state. The application outlives every handle.
#include "shell/bridge/managed_state.hpp"
#include "shell/config/shell_config.hpp"

namespace trellis {

class App;

class ApplicationHandle {
 public:
  explicit ApplicationHandle(App& app) noexcept : app_(&app) {}

  const ShellConfig& config() const noexcept;
  ManagedState& state() const noexcept;
  App& app() const noexcept { return *app_; }

 private:
  App* app_;
};

}  // namespace trellis
