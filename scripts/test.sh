#!/usr/bin/env bash
# Checks the layout of the code (.clang-format), then builds everything and
# runs every test: the Linux build with ASan, UBSan and LSan, and the release
# build, each with its unit and end-to-end tests (on a virtual display when
# there is none); the plain CMake build with the Makefiles generator, built
# but not tested; the Windows build under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=${QUORVANE_JOBS:-$(nproc)}

echo "== Code layout =="
bash scripts/check-format.sh

echo "== Linux, sanitizers =="
cmake --preset ci-linux-debug
cmake --build --preset ci-linux-debug -j "$jobs"
bash scripts/with-display.sh ctest --preset ci-linux-debug -j "$jobs"

echo "== Linux, release =="
cmake --preset ci-linux-release
cmake --build --preset ci-linux-release -j "$jobs"
bash scripts/with-display.sh ctest --preset ci-linux-release -j "$jobs"

echo "== Linux, release, plain CMake with Unix Makefiles (build only) =="
rm -rf build/plain-make
cmake -S . -B build/plain-make -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release
cmake --build build/plain-make -j "$jobs"

echo "== Windows, cross-built, tests under wine =="
QUORVANE_JOBS="$jobs" bash scripts/ci-windows.sh
