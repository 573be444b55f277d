#pragma once
// The shell's modules, by name, in registration order.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/result.hpp"
#include "shell/modules/module.hpp"
#include "shell/shell_error.hpp"

namespace trellis {

class ModuleRegistry {
 public:
  // Refused when a module of that name is registered already.
  quorvane::platform::Status<ShellError> register_module(std::unique_ptr<Module> module);
  // Initialises every module in registration order; the first error stops.
  quorvane::platform::Status<ShellError> initialize_all(BridgeHost& host);

  Module* find(std::string_view name) const noexcept;
  std::vector<std::string_view> names() const;

 private:
  std::vector<std::unique_ptr<Module>> modules_;
};

}  // namespace trellis
