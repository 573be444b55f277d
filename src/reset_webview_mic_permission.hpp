#pragma once
#include "shell/bridge/invocation.hpp"

namespace quorvane {
// Removes the web view's permission folder below the roaming application
// data folder when it exists; replies null, or the failure's text.
void reset_webview_mic_permission(trellis::CommandInvocation invocation);
}  // namespace quorvane
