#include "shell/bridge/command_request.hpp"

#include "shell/text/percent_decode.hpp"
#include "shell/text/utf8_check.hpp"

namespace trellis {
namespace {

ParsedCommandRequest reject(std::string text) {
  ParsedCommandRequest out;
  out.kind = ParsedCommandRequest::Kind::Reject;
  out.error = std::move(text);
  return out;
}

}  // namespace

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
