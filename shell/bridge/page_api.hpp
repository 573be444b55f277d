#pragma once
// The page API, in two scripts every frame gets at document start: the
// transport, run in a script world of its own, which holds the invoke key
// and posts each call to the command address; and the page's
// window.__QUORVANE__.invoke, which holds nothing secret and hands each call
// to the transport through the DOM.
#include <string>
#include <string_view>

#include "shell/bridge/invoke_key.hpp"

namespace trellis {

// The name of the page API's global.
inline constexpr std::string_view kPageApiGlobal = "__QUORVANE__";

// The events the two halves talk by, dispatched on the frame's window; each
// carries one string in its detail. A call: the JSON text of
// [id, command, arguments' JSON text]. Its reply: the JSON text of
// [id, "ok" | "err", the reply's JSON text] or [id, "failed", a message]
// when no reply came.
inline constexpr std::string_view kPageApiCallEvent = "trellis:invoke";
inline constexpr std::string_view kPageApiReplyEvent = "trellis:reply";

// The transport, for the script world of its own: `command_base` is where
// the transport takes calls, e.g. "trellis-ipc://localhost/".
std::string page_api_transport_script(std::string_view command_base, const InvokeKey& key);

// invoke, for the page's own world.
std::string page_api_script();

}  // namespace trellis
