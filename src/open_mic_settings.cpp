#include "src/open_mic_settings.hpp"

namespace quorvane {

const quorvane::platform::ProcessSpec& mic_settings_process() {
  static const quorvane::platform::ProcessSpec spec{"cmd", {"/c", "start", "ms-settings:privacy-microphone"}};
  return spec;
}

void open_mic_settings(trellis::CommandInvocation invocation) {
  // Whether the interpreter could be started is not the page's concern: a
  // failure is dropped.
  (void)quorvane::platform::start_detached(mic_settings_process());
  invocation.responder.respond(trellis::CommandReply::ok(nullptr));
}

}  // namespace quorvane
