#include "shell/bridge/arguments.hpp"

namespace trellis {

nlohmann::json invalid_argument(std::string_view command, std::string_view key, std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return nlohmann::json(std::move(text));
}

quorvane::platform::Result<const nlohmann::json*, nlohmann::json> argument_value(std::string_view command, std::string_view key,
                                                                       const InvokeMessage& message) {
  const nlohmann::json& args = message.arguments;
  if (!args.is_object()) return quorvane::platform::Err{invalid_argument(command, key, "arguments are not an object")};
  auto at = args.find(key);
  if (at == args.end()) return quorvane::platform::Err{invalid_argument(command, key, "missing")};
  return &*at;
}

std::string integer_range_text(std::intmax_t min, std::uintmax_t max) {
  std::string text = "expected an integer from ";
  text.append(std::to_string(min)).append(" to ").append(std::to_string(max));
  return text;
}

}  // namespace trellis
