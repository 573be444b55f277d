#pragma once
// What the "core" manifest's default group grants, followed down to the
// commands: the access keys the access table has to hold.
#include <string>
#include <vector>

#include "shell/acl/manifest.hpp"

namespace quorvane {

// "plugin:<module>|<command>" for each command allowed by an entry of a group
// that the "core" default group names, in the order they are reached.
// <module> is the manifest key without its "core:" prefix. Names that lead
// nowhere add nothing.
std::vector<std::string> resolve_default_grants(const trellis::ManifestMap& manifests);

}  // namespace quorvane
