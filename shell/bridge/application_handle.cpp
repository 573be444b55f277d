/*
 * Both accessors forward to the host, so each call sees the host's current configuration and
 * state.
 */
#include "shell/bridge/application_handle.hpp"

#include "shell/bridge/bridge_host.hpp"

namespace trellis {

const ShellConfig& ApplicationHandle::config() const noexcept { return host_->config(); }
ManagedState& ApplicationHandle::state() const noexcept { return host_->state(); }

}  // namespace trellis
