#pragma once
// A request to the shell's command address, as a transport hands it over,
// and what it amounts to: dropped (not a call of the page script at all),
// refused with an error reply (a malformed call from the page script), or a
// call to route.
//
// A call travels entirely in headers of its own, posted to the command
// address: the key, the command name and the arguments. The name is not in
// the address, where URL parsing would change it (a name "." or ".." is a
// dot segment there). The request's body is never part of a call, so a
// transport never needs to read one (a body may hold things the engine
// cannot hand over, such as a Blob or a FormData file).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "shell/bridge/invoke_key.hpp"

namespace trellis {

// The header that carries the invoke key.
inline constexpr std::string_view kInvokeKeyHeader = "Trellis-Invoke-Key";
// The header that carries the command name, percent-encoded UTF-8.
inline constexpr std::string_view kInvokeCommandHeader = "Trellis-Invoke-Command";
// The header that carries the call's arguments: their JSON text,
// percent-encoded (header values are bytes, and not every byte may appear).
inline constexpr std::string_view kInvokeArgumentsHeader = "Trellis-Invoke-Args";
// The longest arguments header, or command name header, a call may carry,
// far above any real call; a longer one is refused unread.
inline constexpr std::size_t kMaxArgumentsSize = std::size_t{1} << 20;

// One header as the engine reported it; the views stay the transport's.
using RawHeader = std::pair<std::string_view, std::string_view>;

struct RawCommandRequest {
  std::string_view method;
  std::string_view uri;  // the command base
  std::span<const RawHeader> headers;
};

// Why a request was dropped, in the order the checks run.
enum class DropReason : std::uint8_t { NotPosted, NotCommandAddress, WrongKey };

struct ParsedCommandRequest {
  enum class Kind : std::uint8_t { Drop, Reject, Call };
  Kind kind = Kind::Drop;
  DropReason dropped = DropReason::WrongKey;  // Drop: why
  std::string error;                          // Reject: the reply's text
  std::string command;                        // Call: the decoded name, valid UTF-8
  std::string arguments;                      // Call: the arguments' text, valid UTF-8 without NUL, not yet parsed
};

// `command_base` is the transport's address, e.g. "trellis-ipc://localhost/".
// Checks in this order, and stops at the first that fails: the method, the
// command address, the key; then the command name header and the arguments
// header, each of whose size is checked before a byte of it is decoded. The
// arguments' JSON is left for after the gate.
ParsedCommandRequest parse_command_request(const RawCommandRequest& request, std::string_view command_base,
                                           const InvokeKey& key);

// The one line standard error gets for a dropped request; none shows a key.
std::string_view dropped_request_notice(DropReason reason) noexcept;

// True for the key, command name and arguments headers: they are the transport's, and a
// call's handler never sees them.
bool is_transport_header(std::string_view name) noexcept;

// The reply to a call whose arguments header is over the bound.
inline constexpr std::string_view kRequestTooLarge = "request too large";

}  // namespace trellis
