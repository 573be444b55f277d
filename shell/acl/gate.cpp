#include "shell/acl/gate.hpp"

namespace trellis {

std::string refusal_text(std::string_view command) {
  std::string text = "Command ";
  text.append(command).append(" not allowed by ACL");
  return text;
}

}  // namespace trellis
