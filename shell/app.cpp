#include "shell/app.hpp"

#include "platform/fatal.hpp"
#include "shell/bridge/call_router.hpp"
#include "shell/bridge/path_resolver.hpp"
#include "shell/modules/builtin_modules.hpp"
#include "shell/runtime/backend.hpp"

namespace trellis {

App::App(AppContext context, InvokeHandler invoke_handler, SetupHook setup_hook)
    : context_(std::move(context)), invoke_handler_(std::move(invoke_handler)), setup_hook_(std::move(setup_hook)) {}

quorvane::platform::Status<ShellError> App::build() {
  if (!state_.manage(PathResolver(context_.config))) {
    return quorvane::platform::Err{ShellError{"StateRegistration", "the path resolver is already managed"}};
  }
  auto key = InvokeKey::generate();
  if (!key) return quorvane::platform::Err{ShellError{"InvokeKey", "no random bytes for the invoke key: " + key.error().display()}};
  invoke_key_ = key.value();
  return install_builtin_modules(modules_, *this);
}

ModuleCall App::call_module(std::string_view module, std::string_view command, CommandInvocation& invocation) {
  Module* found = modules_.find(module);
  if (found == nullptr) return ModuleCall::NoModule;
  return found->handle(command, invocation) ? ModuleCall::Taken : ModuleCall::NoCommand;
}

void App::call(IncomingCall call, ReplyFunction reply) {
  if (!local_test_) {
    std::optional<std::string> base;
    if (const auto& source = context_.config.build_settings.front_end_source) {
      if (const Url* url = std::get_if<Url>(&*source)) base = url->href();
    }
    local_test_ = LocalOriginTest::make(runtime::asset_origin(), base, {});
    if (!local_test_) quorvane::platform::fatal("the asset origin is not a plain address: " + runtime::asset_origin());
  }
  call.webview.app = this;
  route_call(*this, *local_test_, std::move(call), std::move(reply));
}

quorvane::platform::Status<ShellError> App::start() {
  if (started_) return quorvane::platform::Unit{};
  started_ = true;
  for (const WindowSettings& window : context_.config.app_settings.windows) {
    if (!window.create) continue;
    if (auto made = runtime::create_window(*this, window); !made) return made;
  }
  context_.assets->prepare_assets(*this);
  return setup_hook_(*this);
}

}  // namespace trellis
