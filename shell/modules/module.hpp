#pragma once
// A built-in command module: a name, a start-up step, and the commands it
// implements. A module takes only those; any other name it leaves alone, and
// the shell answers "Command {} not found".
#include <string_view>

#include "platform/result.hpp"
#include "shell/bridge/invocation.hpp"
#include "shell/shell_error.hpp"

namespace trellis {

class BridgeHost;

class Module {
 public:
  Module() = default;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  virtual ~Module() = default;

  virtual std::string_view name() const noexcept = 0;
  // Once, after every module is registered.
  virtual quorvane::platform::Status<ShellError> initialize(BridgeHost&) { return quorvane::platform::Unit{}; }
  // Takes `invocation` (moving it out, replying once) when the module
  // implements `command`, the part of the name after the bar.
  virtual bool handle(std::string_view command, CommandInvocation& invocation) = 0;
};

}  // namespace trellis
