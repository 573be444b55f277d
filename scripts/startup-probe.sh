#!/usr/bin/env bash
# Builds the client with a loopback origin, and the bare WebKitGTK window it
# is compared with, then runs the start-up probe on the current display or a
# virtual one. Arguments go to the probe, e.g. --runs 9.
set -euo pipefail
cd "$(dirname "$0")/.."

# The client's start address is compiled in; the probe serves this origin.
origin=http://127.0.0.1:48213
build=build/startup-probe

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=OFF -DQUORVANE_ORIGIN="$origin"
cmake --build "$build" -j4 --target quorvane bare_window
exec bash scripts/with-display.sh python3 bench/startup_probe.py \
  --client "$build/src/quorvane" --bare "$build/bench/bare_window" --origin "$origin" "$@"
