#pragma once
// The script every frame gets at document start: window.__QUORVANE__.invoke.
#include <string>
#include <string_view>

#include "shell/bridge/invoke_key.hpp"

namespace trellis {

// The name of the page API's global.
inline constexpr std::string_view kPageApiGlobal = "__QUORVANE__";

// `command_base` is where the transport takes calls, e.g.
// "trellis-ipc://localhost/"; the key travels in its header.
std::string page_api_script(std::string_view command_base, const InvokeKey& key);

}  // namespace trellis
