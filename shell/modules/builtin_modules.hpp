#pragma once
// The shell's built-in modules and the state they use.
#include <string_view>

#include "platform/result.hpp"
#include "shell/shell_error.hpp"
#include "shell/shell_name.hpp"

namespace trellis {

class BridgeHost;
class ModuleRegistry;

// The module part of the channel-fetch command ("plugin:<module>|<command>").
inline constexpr std::string_view kChannelModuleName =
    kChannelFetchCommand.substr(kPluginPrefix.size(), kChannelFetchCommand.find('|') - kPluginPrefix.size());
inline constexpr std::string_view kChannelFetchName = kChannelFetchCommand.substr(kChannelFetchCommand.find('|') + 1);

// The built-in modules, in the order they are registered.
inline constexpr std::string_view kBuiltinModuleNames[] = {"path", "event",     "window", "webview",
                                                           "app",  "resources", "image",  "menu"};

// Registers the built-in modules in order, then the environment state, the
// scope state and the channel queue, then the channel module; then
// initialises every module. The first failure comes back as the error.
quorvane::platform::Status<ShellError> install_builtin_modules(ModuleRegistry& modules, BridgeHost& host);

}  // namespace trellis
