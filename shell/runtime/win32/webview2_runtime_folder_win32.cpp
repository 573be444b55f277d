/*
 * Points the WebView2 engine at a runtime shipped beside the executable, and does so only when the
 * installer mode is the fixed-runtime one. apply_webview2_runtime_folder checks the mode, asks
 * webview2_runtime_folder for the path, and sets the environment variable; an unknown executable
 * path quietly leaves the variable alone.
 */
#include "shell/runtime/win32/webview2_runtime_folder.hpp"

#include <string>

#include "platform/executable.hpp"

namespace trellis {

std::optional<std::filesystem::path> webview2_runtime_folder(const InstallerMode& mode,
                                                             const std::optional<std::filesystem::path>& executable) {
  const auto* fixed = std::get_if<FixedRuntime>(&mode);
  // For example, an executable at C:\App\app.exe with runtime path "rt" gives C:\App\rt.
  if (fixed == nullptr || !executable || !executable->has_parent_path()) return std::nullopt;
  return executable->parent_path() / fixed->path;
}

quorvane::platform::Status<ShellError> apply_webview2_runtime_folder(const ShellConfig& config) {
  const InstallerMode& mode = config.bundle_settings.windows_packaging.installer_mode;
  if (!std::holds_alternative<FixedRuntime>(mode)) return quorvane::platform::Unit{};
  auto folder = webview2_runtime_folder(mode, quorvane::platform::current_executable());
  if (!folder) return quorvane::platform::Unit{};
  if (auto set = quorvane::platform::set_environment_variable(kWebView2FolderVariable, *folder); !set) {
    return quorvane::platform::Err{ShellError{
        "Environment", "could not set " + std::string(kWebView2FolderVariable) + ": " + set.error().display()}};
  }
  return quorvane::platform::Unit{};
}

}  // namespace trellis
