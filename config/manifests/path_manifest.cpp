#include "config/manifests/module_table.hpp"

namespace quorvane::manifests {
namespace {

// The path module: 8 commands.
constexpr std::string_view kCommands[] = {
    "basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory",
};
static_assert(ascending(kCommands));

// What the default group grants, in its order.
constexpr std::string_view kGranted[] = {
    "resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename", "is_absolute",
};

}  // namespace

ModuleTable path_table() noexcept { return {"core:path", kCommands, kGranted}; }

}  // namespace quorvane::manifests
