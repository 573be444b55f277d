#pragma once
// The shell's one name, and the fixed texts that carry it.
#include <cstddef>
#include <string_view>

#include "shell/module_command.hpp"

namespace trellis {

inline constexpr std::string_view kShellName = "trellis";

// The context thread's name (32 characters).
inline constexpr std::string_view kContextThreadName = "trellis-generated-context-create";
// Written once by `run` when the context failed during its construction
// (55 bytes with the newline).
inline constexpr std::string_view kContextFailureLine = "generated trellis::Context panicked when being created\n";
// Leads the fatal report when building or running the shell fails (37 characters).
inline constexpr std::string_view kShellRunError = "error while running trellis app shell";

// The channel-fetch command every page may call (30 characters).
inline constexpr std::string_view kChannelFetchCommand = "plugin:__TRELLIS_CHANNEL__|get";
// The application module's command reporting the shell's own version.
inline constexpr std::string_view kShellVersionCommand = "trellis_version";

namespace detail {
constexpr bool contains_name(std::string_view text) { return text.find(kShellName) != std::string_view::npos; }
}  // namespace detail

static_assert(kContextThreadName.size() == 32 && detail::contains_name(kContextThreadName));
static_assert(kContextFailureLine.size() == 55 && detail::contains_name(kContextFailureLine));
static_assert(kShellRunError.size() == 37 && detail::contains_name(kShellRunError));
static_assert(kChannelFetchCommand.size() == 30 && kChannelFetchCommand.starts_with(kPluginPrefix));

}  // namespace trellis
