#pragma once
// Configures the shell: starts from the defaults (a handler that declines
// every command, a setup hook that succeeds) and runs it with a context.
#include "shell/app.hpp"
#include "shell/app_context.hpp"
#include "shell/bridge/invocation.hpp"
#include "shell/shell_error.hpp"

namespace trellis {

class Builder {
 public:
  Builder();
  Builder& invoke_handler(InvokeHandler handler);
  Builder& setup(SetupHook hook);

  // Builds the shell and runs its event loop on the calling thread, which
  // must be the process's first. On success it never returns: the loop ends
  // the process. It returns only the error that kept the shell from running.
  ShellError run(AppContext context) &&;

 private:
  InvokeHandler invoke_handler_;
  SetupHook setup_hook_;
};

}  // namespace trellis
