#!/usr/bin/env bash
# Builds the client (release) and starts it, on a virtual display when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset linux-release
cmake --build --preset linux-release
exec bash scripts/with-display.sh build/linux-release/src/quorvane
