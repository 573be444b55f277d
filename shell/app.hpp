#pragma once
// The application manager: owns the context for the life of the process and
// everything the shell keeps per application.
#include <functional>
#include <memory>
#include <string>

#include "platform/result.hpp"
#include "shell/app_context.hpp"
#include "shell/bridge/invocation.hpp"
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

  // When the event loop starts: every window whose "create" is set, in list
  // order, then the assets' set-up, then the setup hook, exactly once.
  platform::Status<ShellError> start();

 private:
  AppContext context_;
  InvokeHandler invoke_handler_;
  SetupHook setup_hook_;
  bool started_ = false;
};

}  // namespace trellis
