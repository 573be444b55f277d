/*
 * Installs the shell's built-in modules into a registry and the state they use into the host, in a
 * fixed order. Each listed core module is a CoreModule that declines every command. Only the
 * channel module answers a command, handing out queued channel data by id. Installation stops at
 * the first failure and returns it, leaving earlier steps in place.
 */
#include "shell/modules/builtin_modules.hpp"

#include <memory>
#include <string>

#include "shell/bridge/bridge_host.hpp"
#include "shell/bridge/arguments.hpp"
#include "shell/modules/module.hpp"
#include "shell/modules/module_registry.hpp"
#include "shell/modules/shell_state.hpp"

namespace trellis {
namespace {

// A module of the shell's core that implements no command yet: every admitted
// call to it is answered "Command {} not found".
class CoreModule final : public Module {
 public:
  // name_ only views the text it is given, so that text must outlive the module; the literals in
  // kBuiltinModuleNames do.
  explicit CoreModule(std::string_view name) : name_(name) {}
  std::string_view name() const noexcept override { return name_; }
  bool handle(std::string_view, CommandInvocation&) override { return false; }

 private:
  std::string_view name_;
};

// Hands out channel data by id from the shell's queue.
class ChannelModule final : public Module {
 public:
  std::string_view name() const noexcept override { return kChannelModuleName; }

  bool handle(std::string_view command, CommandInvocation& invocation) override {
    if (command != kChannelFetchName) return false;
    // Taking the invocation before reading arguments means every path below owns it and replies
    // exactly once, including the error paths.
    CommandInvocation call = std::move(invocation);
    auto id = extract_argument<std::uint32_t>(kChannelFetchName, "id", call.message);
    if (!id) {
      call.responder.respond(CommandReply::error(std::move(id).error()));
      return true;
    }
    // Missing state and a missing queue behave like an unknown id. For example, fetching id 7
    // succeeds once; a second fetch fails because take erased it.
    ChannelQueue* queue = call.message.state != nullptr ? call.message.state->try_get<ChannelQueue>() : nullptr;
    std::optional<nlohmann::json> data = queue != nullptr ? queue->take(id.value()) : std::nullopt;
    if (!data) {
      call.responder.respond(CommandReply::error("no channel data with id " + std::to_string(id.value())));
      return true;
    }
    call.responder.respond(CommandReply::ok(std::move(*data)));
    return true;
  }
};

quorvane::platform::Status<ShellError> state_taken(std::string_view what) {
  return quorvane::platform::Err{ShellError{"StateRegistration", std::string(what) + " is already managed"}};
}

}  // namespace

quorvane::platform::Status<ShellError> install_builtin_modules(ModuleRegistry& modules, BridgeHost& host) {
  for (std::string_view name : kBuiltinModuleNames) {
    // A duplicate name stops installation here with the registry's error; modules registered
    // earlier stay in place.
    if (auto added = modules.register_module(std::make_unique<CoreModule>(name)); !added) return added;
  }
  ManagedState& state = host.state();
  if (!state.manage(EnvironmentState{})) return state_taken("the environment state");
  if (!state.manage(ScopeState{})) return state_taken("the scope state");
  if (!state.emplace<ChannelQueue>()) return state_taken("the channel queue");
  if (auto added = modules.register_module(std::make_unique<ChannelModule>()); !added) return added;
  return modules.initialize_all(host);
}

}  // namespace trellis
