#include "shell/bridge/arguments.hpp"

namespace trellis {

nlohmann::json invalid_argument(std::string_view command, std::string_view key, std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return nlohmann::json(std::move(text));
}

}  // namespace trellis
