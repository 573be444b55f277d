#!/usr/bin/env bash
# Makes (create) or removes (remove) the throw-away wine prefix the Windows
# tests run in. Usage: wine-prefix.sh create|remove PREFIX
set -euo pipefail
action=${1:?create or remove}
prefix=${2:?prefix folder}
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer prompts in a test prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

case $action in
  create)
    if [ -e "$prefix" ]; then
      wineserver -k 2>/dev/null || true
      rm -rf "$prefix"
    fi
    # wineboot complains about the missing 32-bit half; the prefix is checked below.
    wineboot --init >/dev/null 2>&1 || true
    # A crashing test program ends with its status; no crash dialog waits for a click.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wine winecfg -v win10 >/dev/null 2>&1
    wineserver -w
    test -f "$prefix/system.reg"
    # One server for the whole run: one that quits when idle races the next
    # test's start ("wine client error: recvmsg"). It and wine's own services,
    # which now stay as long as it does, are started here with their output
    # going nowhere: started by a test, they would hold that test's output
    # open, and CTest would wait for it to the timeout.
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
    echo "wine prefix ready: $prefix"
    ;;
  remove)
    if [ -e "$prefix" ]; then
      wineserver -k 2>/dev/null || true
      rm -rf "$prefix"
    fi
    ;;
  *)
    echo "unknown action: $action" >&2
    exit 2
    ;;
esac
