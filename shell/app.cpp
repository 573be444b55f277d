/*
 * Builds and runs the application manager. build() must come before calls are served, since call()
 * refuses everything until the origin classifier exists. It makes the local-origin test, registers
 * the path resolver, draws the invoke key and installs the built-in modules. start() then creates
 * windows, prepares assets and runs the setup hook.
 */
#include "shell/app.hpp"

#include "shell/acl/gate.hpp"
#include "shell/bridge/call_router.hpp"
#include "shell/bridge/path_resolver.hpp"
#include "shell/modules/builtin_modules.hpp"
#include "shell/runtime/backend.hpp"

namespace trellis {

App::App(AppContext context, InvokeHandler invoke_handler, SetupHook setup_hook)
    : context_(std::move(context)), invoke_handler_(std::move(invoke_handler)), setup_hook_(std::move(setup_hook)) {}

quorvane::platform::Status<ShellError> App::build() {
  // Which calling pages are the shell's own: the backend's asset origin, and
  // the front-end address when the build names one.
  std::optional<std::string> base;
  // Only a front-end source held as a Url sets the base address; any other kind leaves it unset.
  if (const auto& source = context_.config.build_settings.front_end_source) {
    if (const Url* url = std::get_if<Url>(&*source)) base = url->href();
  }
  auto local_test = LocalOriginTest::make(runtime::asset_origin(), base, {});
  if (!local_test) {
    // Testing the asset origin alone tells which of the two inputs made the test fail.
    std::string detail = plain_origin(runtime::asset_origin())
                             ? "the front-end address is not a plain address: " + base.value_or(std::string())
                             : "the asset origin is not a plain address: " + runtime::asset_origin();
    return quorvane::platform::Err{ShellError{"LocalOrigin", std::move(detail)}};
  }
  origins_.emplace(std::move(*local_test));
  if (!state_.manage(PathResolver(context_.config))) {
    return quorvane::platform::Err{ShellError{"StateRegistration", "the path resolver is already managed"}};
  }
  auto key = InvokeKey::generate();
  if (!key)
    return quorvane::platform::Err{
        ShellError{"InvokeKey", "no random bytes for the invoke key: " + key.error().display()}};
  invoke_key_ = key.value();
  return install_builtin_modules(modules_, *this);
}

ModuleCall App::call_module(std::string_view module, std::string_view command, CommandInvocation& invocation) {
  Module* found = modules_.find(module);
  if (found == nullptr) return ModuleCall::NoModule;
  // A module that exists but does not take the command yields NoCommand, which is kept apart from
  // NoModule.
  return found->handle(command, invocation) ? ModuleCall::Taken : ModuleCall::NoCommand;
}

void App::call(IncomingCall call, ReplyFunction reply) {
  // Before build() nothing can tell the shell's own pages: nothing passes.
  if (!origins_) {
    reply(CommandReply::error(refusal_text(call.command)));
    return;
  }
  call.webview.host = this;
  route_call(*this, *origins_, std::move(call), std::move(reply));
}

quorvane::platform::Status<ShellError> App::start() {
  // The flag is set before any window is made, so a second call returns success even when the
  // first one failed partway.
  if (started_) return quorvane::platform::Unit{};
  started_ = true;
  for (const WindowSettings& window : context_.config.app_settings.windows) {
    if (!window.create) continue;
    // The first window that fails ends start-up: later windows, the asset set-up and the setup
    // hook do not run.
    if (auto made = runtime::create_window(*this, window); !made) return made;
  }
  context_.assets->prepare_assets(*this);
  return setup_hook_(*this);
}

}  // namespace trellis
