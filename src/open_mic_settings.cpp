#include "src/open_mic_settings.hpp"

#include "platform/process.hpp"

namespace quorvane {

void open_mic_settings(trellis::CommandInvocation invocation) {
  // The interpreter's own start command opens the settings URI. Whether it
  // could be started is not the page's concern: a failure is dropped.
  const platform::ProcessSpec spec{"cmd", {"/c", "start", "ms-settings:privacy-microphone"}};
  (void)platform::start_detached(spec);
  invocation.responder.respond(trellis::CommandReply::ok(nullptr));
}

}  // namespace quorvane
