#pragma once
// A request to the shell's command address, as a transport hands it over,
// and what it amounts to: dropped (no key, or the wrong one), refused with an
// error reply (a malformed call), or a call to route.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/bridge/invoke_key.hpp"

namespace trellis {

// The header that carries the invoke key.
inline constexpr std::string_view kInvokeKeyHeader = "Trellis-Invoke-Key";

struct RawCommandRequest {
  std::string_view method;
  std::string_view uri;     // "<command base><percent-encoded command>"
  std::optional<std::string_view> key;  // the key header, when present
  std::span<const std::uint8_t> body;   // JSON arguments; empty for none
};

struct ParsedCommandRequest {
  enum class Kind : std::uint8_t { Drop, Reject, Call };
  Kind kind = Kind::Drop;
  std::string error;  // Reject: the reply's text
  std::string command;
  nlohmann::json arguments;
};

// `command_base` is the transport's address up to the command,
// e.g. "trellis-ipc://localhost/". The key is checked before anything else
// is read.
ParsedCommandRequest parse_command_request(const RawCommandRequest& request, std::string_view command_base,
                                           const InvokeKey& key);

// The one line standard error gets for a dropped request; it shows no key.
inline constexpr std::string_view kDroppedRequestNotice =
    "trellis: dropped a command request without the right invoke key\n";

}  // namespace trellis
