#!/usr/bin/env bash
# Runs a Windows test program under wine on a virtual display of its own, so
# tests running at once never share one; the display ends with the program.
# Usage: wine-run-on-display.sh PREFIX PROGRAM.exe [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/with-display.sh" --own "$here/wine-run.sh" "$@"
