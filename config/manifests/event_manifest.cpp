#include "config/manifests/module_table.hpp"

namespace quorvane::manifests {
namespace {

// The event module: 4 commands.
constexpr std::string_view kCommands[] = {
    "emit",
    "emit_to",
    "listen",
    "unlisten",
};
static_assert(ascending(kCommands));

// What the default group grants, in its order.
constexpr std::string_view kGranted[] = {
    "listen",
    "unlisten",
    "emit",
    "emit_to",
};

}  // namespace

ModuleTable event_table() noexcept { return {"core:event", kCommands, kGranted}; }

}  // namespace quorvane::manifests
