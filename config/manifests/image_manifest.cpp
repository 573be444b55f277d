#include "config/manifests/module_table.hpp"

namespace quorvane::manifests {
namespace {

// The image module: 5 commands.
constexpr std::string_view kCommands[] = {
    "from_bytes", "from_path", "new", "rgba", "size",
};
static_assert(ascending(kCommands));

// What the default group grants, in its order.
constexpr std::string_view kGranted[] = {
    "new", "from_bytes", "from_path", "rgba", "size",
};

}  // namespace

ModuleTable image_table() noexcept { return {"core:image", kCommands, kGranted}; }

}  // namespace quorvane::manifests
