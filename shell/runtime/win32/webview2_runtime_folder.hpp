#pragma once
// The fixed-runtime installer mode ships a WebView2 runtime beside the
// program; the web view finds it through WEBVIEW2_BROWSER_EXECUTABLE_FOLDER.
// Every other mode leaves the variable as the process inherited it.
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/result.hpp"
#include "shell/config/shell_config.hpp"
#include "shell/shell_error.hpp"

namespace trellis {

inline constexpr std::string_view kWebView2FolderVariable = "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";

// The folder the variable must name: the executable's folder joined with the
// mode's runtime path. Nothing for any other mode, or when the executable's
// path or its folder is not known.
std::optional<std::filesystem::path> webview2_runtime_folder(const InstallerMode& mode,
                                                             const std::optional<std::filesystem::path>& executable);

// Sets the variable when the configuration asks for it; failing to set it
// is an error.
quorvane::platform::Status<ShellError> apply_webview2_runtime_folder(const ShellConfig& config);

}  // namespace trellis
