#include "config/parts.hpp"

namespace quorvane {

trellis::CommandAccessTable build_access_table() { return {}; }

}  // namespace quorvane
