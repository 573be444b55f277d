#!/usr/bin/env bash
# The Windows build as CI runs it: configure, build and test the ci-windows
# preset in a fresh build tree. The tests run under wine; those that need a
# display get a virtual one of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QUORVANE_JOBS:-4}
rm -rf build/ci-windows
cmake --preset ci-windows
cmake --build --preset ci-windows -j "$jobs"
# The exe must need no DLL beyond Windows' own.
imports=$(x86_64-w64-mingw32-objdump -p build/ci-windows/src/quorvane.exe | awk '/DLL Name:/ {print toupper($3)}' | sort -u)
for dll in $imports; do
  case $dll in
    KERNEL32.DLL | USER32.DLL | GDI32.DLL | SHELL32.DLL | ADVAPI32.DLL | MSVCRT.DLL | OLE32.DLL | COMCTL32.DLL | SHLWAPI.DLL) ;;
    *) echo "quorvane.exe imports $dll, which is not part of Windows" >&2; exit 1 ;;
  esac
done
ctest --preset ci-windows -j "$jobs"
