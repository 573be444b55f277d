#include "shell/app.hpp"

#include "shell/bridge/path_resolver.hpp"
#include "shell/modules/builtin_modules.hpp"
#include "shell/runtime/backend.hpp"

namespace trellis {

App::App(AppContext context, InvokeHandler invoke_handler, SetupHook setup_hook)
    : context_(std::move(context)), invoke_handler_(std::move(invoke_handler)), setup_hook_(std::move(setup_hook)) {}

platform::Status<ShellError> App::build() {
  if (!state_.manage(PathResolver(context_.config))) {
    return platform::Err{ShellError{"StateRegistration", "the path resolver is already managed"}};
  }
  auto key = InvokeKey::generate();
  if (!key) return platform::Err{ShellError{"InvokeKey", "no random bytes for the invoke key: " + key.error().display()}};
  invoke_key_ = key.value();
  return install_builtin_modules(*this);
}

platform::Status<ShellError> App::start() {
  if (started_) return platform::Unit{};
  started_ = true;
  for (const WindowSettings& window : context_.config.app_settings.windows) {
    if (!window.create) continue;
    if (auto made = runtime::create_window(*this, window); !made) return made;
  }
  context_.assets->prepare_assets(*this);
  return setup_hook_(*this);
}

}  // namespace trellis
