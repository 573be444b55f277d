#include "src/reset_webview_mic_permission.hpp"

#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_tree.hpp"
#include "shell/bridge/arguments.hpp"
#include "shell/bridge/path_resolver.hpp"

namespace quorvane {
namespace {

constexpr std::string_view kCommand = "reset_webview_mic_permission";

// Nothing on success, else the reply's error text.
std::optional<std::string> remove_permission_folder(const trellis::ApplicationHandle& app) {
  const trellis::PathResolver* paths = app.state().try_get<trellis::PathResolver>();
  if (paths == nullptr) return std::string(trellis::kUnknownPath);
  auto folder = paths->app_data_dir();
  if (!folder) return std::move(folder).error().text;
  const std::filesystem::path permissions = folder.value() / "WebView2" / "Default" / "Permissions";
  if (!quorvane::platform::path_exists(permissions)) return std::nullopt;
  if (auto removed = quorvane::platform::remove_tree(permissions); !removed) return removed.error().display();
  return std::nullopt;
}

}  // namespace

void reset_webview_mic_permission(trellis::CommandInvocation invocation) {
  std::optional<std::string> failure;
  {
    // The handle is the shell's, for the calling web view; an "app" the page
    // sent is never read.
    auto app = trellis::extract_argument<trellis::ApplicationHandle>(kCommand, "app", invocation.message);
    if (!app) {
      invocation.responder.respond(trellis::CommandReply::error(std::move(app).error()));
      return;
    }
    failure = remove_permission_folder(app.value());
  }  // the handle goes before the reply
  if (failure) {
    invocation.responder.respond(trellis::CommandReply::error(std::move(*failure)));
  } else {
    invocation.responder.respond(trellis::CommandReply::ok(nullptr));
  }
}

}  // namespace quorvane
