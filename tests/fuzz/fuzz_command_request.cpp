// Any bytes as a command request: never a crash, and a call that comes out
// has a well-formed name and arguments that write back as JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/bridge/command_request.hpp"
#include "shell/text/utf8_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const trellis::InvokeKey key = trellis::InvokeKey::from_text("00112233445566778899aabbccddeeff");
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // Layout: flags byte, then uri, key and body separated by zero bytes.
  if (input.empty()) return 0;
  const unsigned flags = static_cast<unsigned char>(input[0]);
  input.remove_prefix(1);
  std::size_t first = input.find('\0');
  std::string_view uri = input.substr(0, first);
  std::string_view rest = first == std::string_view::npos ? std::string_view{} : input.substr(first + 1);
  std::size_t second = rest.find('\0');
  std::string_view sent_key = rest.substr(0, second);
  std::string_view body = second == std::string_view::npos ? std::string_view{} : rest.substr(second + 1);
  if ((flags & 2u) != 0) sent_key = key.text();

  trellis::RawCommandRequest raw{
      (flags & 1u) != 0 ? "POST" : "GET",
      uri,
      (flags & 4u) != 0 ? std::optional<std::string_view>(sent_key) : std::nullopt,
      std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()),
  };
  trellis::ParsedCommandRequest parsed = trellis::parse_command_request(raw, "trellis-ipc://localhost/", key);
  if (parsed.kind == trellis::ParsedCommandRequest::Kind::Call) {
    if (!trellis::valid_utf8(parsed.command)) std::abort();
    (void)parsed.arguments.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return 0;
}
