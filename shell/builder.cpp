#include "shell/builder.hpp"

#include "shell/runtime/backend.hpp"

namespace trellis {

Builder::Builder()
    : invoke_handler_([](CommandInvocation) { return false; }),
      setup_hook_([](App&) -> quorvane::platform::Status<ShellError> { return quorvane::platform::Unit{}; }) {}

Builder& Builder::invoke_handler(InvokeHandler handler) {
  invoke_handler_ = nullptr;  // the previous handler goes first
  invoke_handler_ = std::move(handler);
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_hook_ = nullptr;
  setup_hook_ = std::move(hook);
  return *this;
}

ShellError Builder::run(AppContext context) && {
  // The application manager owns the context from here on, for the life of
  // the process: it is never released.
  auto* app = new App(std::move(context), std::move(invoke_handler_), std::move(setup_hook_));
  // Before the loop exists, so the web view engine sees it when it starts.
  if (auto prepared = runtime::prepare_engine(app->config()); !prepared) return std::move(prepared).error();
  if (auto loop = runtime::create_event_loop(); !loop) return std::move(loop).error();
  if (auto built = app->build(); !built) return std::move(built).error();
  runtime::run_event_loop(*app);
}

}  // namespace trellis
