#!/usr/bin/env bash
# Installs every Debian package the build, the client and the tests need, then
# fetches the sources the Windows build compiles (scripts/fetch-win32-sources.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # Linux build and client
  build-essential cmake ninja-build pkg-config python3 python3-brotli clang-format
  libgtk-3-dev libwebkit2gtk-4.1-dev liburiparser-dev libbrotli-dev nlohmann-json3-dev
  # Tests, fuzzing and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth x11-utils xdotool libx11-dev imagemagick icoutils locales
  # Windows cross-build and its tests
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 patch xz-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# As the calling user: the sources go to this clone's .cache folder.
bash scripts/fetch-win32-sources.sh
