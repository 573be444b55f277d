#include "src/dispatch_command.hpp"

#include <cstring>
#include <utility>

#include "src/open_mic_settings.hpp"
#include "src/reset_webview_mic_permission.hpp"

namespace quorvane {
namespace {

// The length decides which name can match before any byte is read; then
// every byte is compared, in fixed 16-byte pieces.
bool is_reset_webview_mic_permission(const char* name) noexcept {
  return std::memcmp(name, "reset_webview_mi", 16) == 0 && std::memcmp(name + 12, "w_mic_permission", 16) == 0;
}

bool is_open_mic_settings(const char* name) noexcept {
  return std::memcmp(name, "open_mic_setting", 16) == 0 && name[16] == 's';
}

}  // namespace

bool dispatch_command(trellis::CommandInvocation invocation) {
  const std::string& name = invocation.message.command;
  switch (name.size()) {
    case 28:
      if (is_reset_webview_mic_permission(name.data())) {
        reset_webview_mic_permission(std::move(invocation));
        return true;
      }
      break;
    case 17:
      if (is_open_mic_settings(name.data())) {
        open_mic_settings(std::move(invocation));
        return true;
      }
      break;
    default:
      break;
  }
  // Not ours: release the call, message first, unanswered; the shell replies.
  { trellis::InvokeMessage message = std::move(invocation.message); }
  { trellis::CommandResponder responder = std::move(invocation.responder); }
  { auto entries = std::move(invocation.access_entries); }
  return false;
}

}  // namespace quorvane
