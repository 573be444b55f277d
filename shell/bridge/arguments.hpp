#pragma once
// A call's arguments as JSON, and argument extraction: a command's typed
// argument by key, or the JSON error value that becomes its error reply.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/result.hpp"
#include "shell/bridge/application_handle.hpp"
#include "shell/bridge/invocation.hpp"

namespace trellis {

// The deepest nesting of arrays and objects a call's arguments may have, far
// above any real call.
inline constexpr std::size_t kMaxArgumentsDepth = 128;

// The arguments' text as JSON ("" is an empty object), or the text of the
// error reply: nesting deeper than the bound is refused before a byte is
// parsed, so no text makes the parse costly.
quorvane::platform::Result<nlohmann::json, std::string> parse_arguments(std::string_view text);

// "invalid args `<key>` for command `<command>`: <reason>", as a JSON string.
nlohmann::json invalid_argument(std::string_view command, std::string_view key, std::string_view reason);

// The value under `key` in the page's JSON arguments.
quorvane::platform::Result<const nlohmann::json*, nlohmann::json> argument_value(std::string_view command,
                                                                                 std::string_view key,
                                                                                 const InvokeMessage& message);

// "expected an integer from <min> to <max>"
std::string integer_range_text(std::intmax_t min, std::uintmax_t max);

template <class T>
struct CommandArg {
  // A value of the page's JSON arguments.
  static quorvane::platform::Result<T, nlohmann::json> from_command(std::string_view command, std::string_view key,
                                                                    const InvokeMessage& message) {
    auto value = argument_value(command, key, message);
    if (!value) return quorvane::platform::Err{std::move(value).error()};
    try {
      return value.value()->template get<T>();
    } catch (const nlohmann::json::exception& e) {
      return quorvane::platform::Err{invalid_argument(command, key, e.what())};
    }
  }
};

// An integer argument is taken only as a JSON integer that fits: a page's
// 1.5, 1e20, -1 or true would otherwise be converted, and converting a
// double out of the target's range is undefined behaviour.
template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct CommandArg<T> {
  static quorvane::platform::Result<T, nlohmann::json> from_command(std::string_view command, std::string_view key,
                                                                    const InvokeMessage& message) {
    auto value = argument_value(command, key, message);
    if (!value) return quorvane::platform::Err{std::move(value).error()};
    const nlohmann::json& number = *value.value();
    if (number.is_number_unsigned()) {
      const auto n = number.template get<std::uint64_t>();
      if (std::in_range<T>(n)) return static_cast<T>(n);
    } else if (number.is_number_integer()) {
      const auto n = number.template get<std::int64_t>();
      if (std::in_range<T>(n)) return static_cast<T>(n);
    }
    return quorvane::platform::Err{
        invalid_argument(command, key,
                         integer_range_text(static_cast<std::intmax_t>(std::numeric_limits<T>::min()),
                                            static_cast<std::uintmax_t>(std::numeric_limits<T>::max())))};
  }
};

// The handle of the application that owns the calling web view. The shell
// makes it; whatever the page sent under the same key never reaches it.
template <>
struct CommandArg<ApplicationHandle> {
  static quorvane::platform::Result<ApplicationHandle, nlohmann::json> from_command(std::string_view command,
                                                                                    std::string_view key,
                                                                                    const InvokeMessage& message) {
    if (message.webview.host == nullptr) {
      return quorvane::platform::Err{invalid_argument(command, key, "the call has no application")};
    }
    return ApplicationHandle(*message.webview.host);
  }
};

template <class T>
quorvane::platform::Result<T, nlohmann::json> extract_argument(std::string_view command, std::string_view key,
                                                               const InvokeMessage& message) {
  return CommandArg<T>::from_command(command, key, message);
}

}  // namespace trellis
