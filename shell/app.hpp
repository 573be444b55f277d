#pragma once
// The application manager: owns the context for the life of the process and
// everything the shell keeps per application. It is the top of the shell:
// the bridge and the runtime backend each see it through their own host.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/result.hpp"
#include "shell/acl/origin_classifier.hpp"
#include "shell/app_context.hpp"
#include "shell/bridge/bridge_host.hpp"
#include "shell/bridge/invocation.hpp"
#include "shell/bridge/invoke_key.hpp"
#include "shell/bridge/managed_state.hpp"
#include "shell/modules/module_registry.hpp"
#include "shell/runtime/runtime_host.hpp"
#include "shell/shell_error.hpp"

namespace trellis {

class App;
using SetupHook = std::function<quorvane::platform::Status<ShellError>(App&)>;

class App final : public BridgeHost, public runtime::RuntimeHost {
 public:
  App(AppContext context, InvokeHandler invoke_handler, SetupHook setup_hook);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  const AppContext& context() const noexcept { return context_; }
  const ShellConfig& config() const noexcept override { return context_.config; }
  const std::string& identifier() const noexcept override { return context_.config.identifier; }
  const std::optional<WindowIcon>& window_icon() const noexcept override { return context_.window_icon; }
  const AssetProvider& assets() const noexcept override { return *context_.assets; }
  const InvokeHandler& invoke_handler() const noexcept override { return invoke_handler_; }

  // The authority is consulted only under this lock.
  const CommandAuthority& authority() const noexcept override { return context_.authority; }
  std::mutex& authority_lock() const noexcept override { return authority_lock_; }

  ManagedState& state() noexcept override { return state_; }
  ModuleRegistry& modules() noexcept { return modules_; }
  // Made while the shell builds; absent before.
  const InvokeKey* invoke_key() const noexcept override { return invoke_key_ ? &*invoke_key_ : nullptr; }

  ModuleCall call_module(std::string_view module, std::string_view command, CommandInvocation& invocation) override;

  // A page's call from the backend's transport: through the gate to a
  // module or the invoke handler (see route_call).
  void call(IncomingCall call, ReplyFunction reply) override;

  // The shell's own build steps after the event loop exists: the test of
  // which pages are its own, the path resolver, the invoke key, the
  // built-in modules and their state. An error here ends start-up.
  quorvane::platform::Status<ShellError> build();

  // When the event loop starts: every window whose "create" is set, in list
  // order, then the assets' set-up, then the setup hook, exactly once.
  quorvane::platform::Status<ShellError> start() override;

 private:
  AppContext context_;
  InvokeHandler invoke_handler_;
  SetupHook setup_hook_;
  mutable std::mutex authority_lock_;
  ManagedState state_;
  ModuleRegistry modules_;
  std::optional<InvokeKey> invoke_key_;
  // Classifies the calling pages' origins; made while the shell builds.
  std::optional<OriginClassifier> origins_;
  bool started_ = false;
};

}  // namespace trellis
