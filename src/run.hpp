#pragma once
#include "shell/app_context.hpp"
#include "shell/assets/asset_table.hpp"

namespace quorvane {

// Starts everything; the process ends inside it.
[[noreturn]] void run();

namespace detail {
using ContextEntry = trellis::AppContext (*)(trellis::AssetTable);
// `run` with another body for the context thread: how tests make the
// construction fail.
[[noreturn]] void run_with(ContextEntry entry);
}  // namespace detail

}  // namespace quorvane
