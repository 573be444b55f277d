#include "config/manifests/module_table.hpp"

namespace quorvane::manifests {
namespace {

// A logging module the shell does not run; no core group names it: 1 commands.
constexpr std::string_view kCommands[] = {
    "log",
};
static_assert(ascending(kCommands));

// What the default group grants, in its order.
constexpr std::string_view kGranted[] = {
    "log",
};

}  // namespace

ModuleTable log_table() noexcept { return {"log", kCommands, kGranted}; }

}  // namespace quorvane::manifests
