#!/usr/bin/env bash
# Runs a Windows test program under wine in the test run's prefix.
# Usage: wine-run.sh PREFIX PROGRAM.exe [ARGS...]
set -uo pipefail
prefix=${1:?prefix folder}
shift
export WINEPREFIX=$prefix WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$prefix/system.reg" ]; then
  echo "wine-run: no wine prefix at $prefix (run the wine_prefix_create test first)" >&2
  exit 1
fi
exec wine "$@"
