#include "config/manifests/module_table.hpp"

namespace quorvane::manifests {
namespace {

// The resources module: 1 commands.
constexpr std::string_view kCommands[] = {
    "close",
};
static_assert(ascending(kCommands));

// What the default group grants, in its order.
constexpr std::string_view kGranted[] = {
    "close",
};

}  // namespace

ModuleTable resources_table() noexcept { return {"core:resources", kCommands, kGranted}; }

}  // namespace quorvane::manifests
