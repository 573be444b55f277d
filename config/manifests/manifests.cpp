#include "config/parts.hpp"

namespace quorvane {

trellis::ManifestMap build_manifests() { return {}; }

}  // namespace quorvane
