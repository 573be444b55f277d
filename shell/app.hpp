#pragma once
// The application manager: owns the context for the life of the process and
// everything the shell keeps per application.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/result.hpp"
#include "shell/app_context.hpp"
#include "shell/bridge/invocation.hpp"
#include "shell/bridge/invoke_key.hpp"
#include "shell/bridge/managed_state.hpp"
#include "shell/modules/module_registry.hpp"
#include "shell/shell_error.hpp"

namespace trellis {

class App;
using SetupHook = std::function<platform::Status<ShellError>(App&)>;

class App {
 public:
  App(AppContext context, InvokeHandler invoke_handler, SetupHook setup_hook);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  const AppContext& context() const noexcept { return context_; }
  const ShellConfig& config() const noexcept { return context_.config; }
  const AssetProvider& assets() const noexcept { return *context_.assets; }
  const InvokeHandler& invoke_handler() const noexcept { return invoke_handler_; }

  // The authority is consulted only under this lock.
  const CommandAuthority& authority() const noexcept { return context_.authority; }
  std::mutex& authority_lock() const noexcept { return authority_lock_; }

  ManagedState& state() noexcept { return state_; }
  ModuleRegistry& modules() noexcept { return modules_; }
  // Made while the shell builds; absent before.
  const InvokeKey* invoke_key() const noexcept { return invoke_key_ ? &*invoke_key_ : nullptr; }

  // The shell's own build steps after the event loop exists: the path
  // resolver, the invoke key, the built-in modules and their state.
  platform::Status<ShellError> build();

  // When the event loop starts: every window whose "create" is set, in list
  // order, then the assets' set-up, then the setup hook, exactly once.
  platform::Status<ShellError> start();

 private:
  AppContext context_;
  InvokeHandler invoke_handler_;
  SetupHook setup_hook_;
  mutable std::mutex authority_lock_;
  ManagedState state_;
  ModuleRegistry modules_;
  std::optional<InvokeKey> invoke_key_;
  bool started_ = false;
};

}  // namespace trellis
