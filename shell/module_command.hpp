#pragma once
// How a page names a command of one of the shell's modules:
// "plugin:<module>|<command>". The same text is the command's access key.
// The program's own commands carry no prefix.
#include <string>
#include <string_view>

namespace trellis {

inline constexpr std::string_view kPluginPrefix = "plugin:";

// "plugin:<module>|<command>", allocated at its exact length.
inline std::string module_command_name(std::string_view module, std::string_view command) {
  std::string name;
  name.reserve(kPluginPrefix.size() + module.size() + 1 + command.size());
  name.append(kPluginPrefix).append(module).append(1, '|').append(command);
  return name;
}

}  // namespace trellis
