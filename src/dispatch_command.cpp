#include "src/dispatch_command.hpp"

#include <string_view>
#include <utility>

#include "src/open_mic_settings.hpp"
#include "src/reset_webview_mic_permission.hpp"

namespace quorvane {
namespace {

struct OwnCommand {
  std::string_view name;
  void (*body)(trellis::CommandInvocation);
};

// The program's own commands. A name is compared whole, byte for byte, with
// nothing copied or allocated before it matches.
constexpr OwnCommand kOwnCommands[] = {
    {"open_mic_settings", open_mic_settings},
    {"reset_webview_mic_permission", reset_webview_mic_permission},
};

}  // namespace

bool dispatch_command(trellis::CommandInvocation invocation) {
  const std::string_view name = invocation.message.command;
  for (const OwnCommand& command : kOwnCommands) {
    if (name == command.name) {
      command.body(std::move(invocation));
      return true;
    }
  }
  // Not ours: release the call, message first, unanswered; the shell replies.
  { trellis::InvokeMessage message = std::move(invocation.message); }
  { trellis::CommandResponder responder = std::move(invocation.responder); }
  { auto entries = std::move(invocation.access_entries); }
  return false;
}

}  // namespace quorvane
