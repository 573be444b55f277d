#pragma once
// Errors of the shell's own: building it, starting its loop, creating windows.
#include <string>

namespace trellis {

struct ShellError {
  std::string kind;    // e.g. "EventLoop", "PluginRegistration", "WindowCreation"
  std::string detail;  // what went wrong, in words
  // "<kind>(\"<detail>\")"
  std::string debug() const { return kind + "(\"" + detail + "\")"; }
  // The words alone, as "Failed to setup app: " shows them.
  const std::string& text() const noexcept { return detail; }
};

}  // namespace trellis
