/*
 * Keeps modules in registration order under unique names, finds them by a linear scan, and
 * initializes them in that same order.
 */
#include "shell/modules/module_registry.hpp"

#include <string>

namespace trellis {

quorvane::platform::Status<ShellError> ModuleRegistry::register_module(std::unique_ptr<Module> module) {
  // Names are compared exactly; a refused module is destroyed when this call returns.
  if (find(module->name()) != nullptr) {
    return quorvane::platform::Err{
        ShellError{"PluginRegistration", "plugin " + std::string(module->name()) + " is already registered"}};
  }
  modules_.push_back(std::move(module));
  return quorvane::platform::Unit{};
}

quorvane::platform::Status<ShellError> ModuleRegistry::initialize_all(BridgeHost& host) {
  for (const auto& module : modules_) {
    if (auto done = module->initialize(host); !done) {
      ShellError error = std::move(done).error();
      // The module's name is prefixed to its own detail, as in "window: <detail>", and the error
      // kind becomes PluginInitialization.
      return quorvane::platform::Err{
          ShellError{"PluginInitialization", std::string(module->name()) + ": " + error.detail}};
    }
  }
  return quorvane::platform::Unit{};
}

Module* ModuleRegistry::find(std::string_view name) const noexcept {
  for (const auto& module : modules_) {
    if (module->name() == name) return module.get();
  }
  return nullptr;
}

std::vector<std::string_view> ModuleRegistry::names() const {
  std::vector<std::string_view> out;
  out.reserve(modules_.size());
  for (const auto& module : modules_) out.push_back(module->name());
  return out;
}

}  // namespace trellis
