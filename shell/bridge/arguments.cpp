/*
 * Parses a call's argument text into JSON after a cheap nesting scan. It also builds the uniform
 * error values that argument extraction turns into error replies. argument_value is the shared
 * first step of every CommandArg lookup, and invalid_argument formats each of its failures.
 */
#include "shell/bridge/arguments.hpp"

namespace trellis {
namespace {

// Whether brackets outside strings open deeper than `limit`. Not a check of
// the JSON: whatever is malformed is the parse's to refuse.
bool nested_deeper_than(std::string_view text, std::size_t limit) noexcept {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  // Tracks string state, so brackets inside strings never count. The escape flag keeps an escaped
  // quote from ending the string.
  for (char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

quorvane::platform::Result<nlohmann::json, std::string> parse_arguments(std::string_view text) {
  // No arguments, or the page script's "{}" for a call without any: an empty
  // object, without running the parser.
  if (text.empty() || text == "{}") return nlohmann::json::object();
  if (nested_deeper_than(text, kMaxArgumentsDepth)) {
    return quorvane::platform::Err{std::string("invalid command arguments: nested too deep")};
  }
  // The third argument turns exceptions off, so malformed text yields a discarded value instead of
  // throwing.
  nlohmann::json arguments = nlohmann::json::parse(text, nullptr, false);
  if (arguments.is_discarded()) return quorvane::platform::Err{std::string("invalid command arguments: not JSON")};
  return arguments;
}

nlohmann::json invalid_argument(std::string_view command, std::string_view key, std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return nlohmann::json(std::move(text));
}

quorvane::platform::Result<const nlohmann::json*, nlohmann::json> argument_value(std::string_view command,
                                                                                 std::string_view key,
                                                                                 const InvokeMessage& message) {
  const nlohmann::json& args = message.arguments;
  // Arguments that parsed to an array or scalar fail every key this way.
  if (!args.is_object()) return quorvane::platform::Err{invalid_argument(command, key, "arguments are not an object")};
  auto at = args.find(key);
  if (at == args.end()) return quorvane::platform::Err{invalid_argument(command, key, "missing")};
  // The pointer refers into message.arguments and is valid only while the message lives.
  return &*at;
}

std::string integer_range_text(std::intmax_t min, std::uintmax_t max) {
  std::string text = "expected an integer from ";
  // min is printed signed and max unsigned, so the largest 64-bit unsigned limit prints without
  // wrapping.
  text.append(std::to_string(min)).append(" to ").append(std::to_string(max));
  return text;
}

}  // namespace trellis
