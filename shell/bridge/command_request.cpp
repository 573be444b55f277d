#include "shell/bridge/command_request.hpp"

#include "shell/percent_decode.hpp"

namespace trellis {
namespace {

ParsedCommandRequest reject(std::string text) {
  ParsedCommandRequest out;
  out.kind = ParsedCommandRequest::Kind::Reject;
  out.error = std::move(text);
  return out;
}

}  // namespace

bool valid_utf8(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t point = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, point = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, point = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, point = c & 0x07u;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      point = (point << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
    if ((extra == 2 && point < 0x800) || (extra == 3 && point < 0x10000) || point > 0x10FFFF ||
        (point >= 0xD800 && point <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

ParsedCommandRequest parse_command_request(const RawCommandRequest& request, std::string_view command_base,
                                           const InvokeKey& key) {
  ParsedCommandRequest out;
  if (!request.key || !key.matches(*request.key)) return out;  // Drop
  if (request.method != "POST") return reject("invalid command request: calls are posted");

  if (!request.uri.starts_with(command_base)) return reject("invalid command address");
  std::string_view encoded = request.uri.substr(command_base.size());
  if (encoded.find_first_of("/?#") != std::string_view::npos) return reject("invalid command address");
  std::optional<std::string> command = percent_decode(encoded);
  if (!command || !valid_utf8(*command)) return reject("invalid command name");

  if (request.body.empty()) {
    out.arguments = nlohmann::json::object();
  } else {
    out.arguments = nlohmann::json::parse(request.body.begin(), request.body.end(), nullptr, false);
    if (out.arguments.is_discarded()) return reject("invalid command arguments: not JSON");
  }
  out.kind = ParsedCommandRequest::Kind::Call;
  out.command = std::move(*command);
  return out;
}

}  // namespace trellis
