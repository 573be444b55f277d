#pragma once
// The compiled-in application context and the context thread's entry.
#include <string_view>

#include "shell/app_context.hpp"
#include "shell/assets/asset_table.hpp"

namespace quorvane {

// Builds the whole context from constants in one straight pass. A value that
// fails to parse raises a Panic; everything built so far is released.
trellis::AppContext build_app_context(trellis::AssetTable assets);

// The context thread's body: builds the context once and hands it back.
trellis::AppContext context_thread_entry(trellis::AssetTable assets);

namespace detail {
// The same pass with another origin text: how tests feed one that does not parse.
trellis::AppContext build_app_context_from(trellis::AssetTable assets, std::string_view origin_text);
}  // namespace detail

}  // namespace quorvane
