#pragma once
// Argument extraction: a command's typed argument by key, or the JSON error
// value that becomes its error reply.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/result.hpp"
#include "shell/bridge/application_handle.hpp"
#include "shell/bridge/invocation.hpp"

namespace trellis {

// "invalid args `<key>` for command `<command>`: <reason>", as a JSON string.
nlohmann::json invalid_argument(std::string_view command, std::string_view key, std::string_view reason);

template <class T>
struct CommandArg {
  // A value of the page's JSON arguments.
  static platform::Result<T, nlohmann::json> from_command(std::string_view command, std::string_view key,
                                                          const InvokeMessage& message) {
    const nlohmann::json& args = message.arguments;
    if (!args.is_object()) return platform::Err{invalid_argument(command, key, "arguments are not an object")};
    auto at = args.find(key);
    if (at == args.end()) return platform::Err{invalid_argument(command, key, "missing")};
    try {
      return at->template get<T>();
    } catch (const nlohmann::json::exception& e) {
      return platform::Err{invalid_argument(command, key, e.what())};
    }
  }
};

// The handle of the application that owns the calling web view. The shell
// makes it; whatever the page sent under the same key never reaches it.
template <>
struct CommandArg<ApplicationHandle> {
  static platform::Result<ApplicationHandle, nlohmann::json> from_command(std::string_view command,
                                                                         std::string_view key,
                                                                         const InvokeMessage& message) {
    if (message.webview.app == nullptr) {
      return platform::Err{invalid_argument(command, key, "the call has no application")};
    }
    return ApplicationHandle(*message.webview.app);
  }
};

template <class T>
platform::Result<T, nlohmann::json> extract_argument(std::string_view command, std::string_view key,
                                                     const InvokeMessage& message) {
  return CommandArg<T>::from_command(command, key, message);
}

}  // namespace trellis
