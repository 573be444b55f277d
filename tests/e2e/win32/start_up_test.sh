#!/usr/bin/env bash
# quorvane.exe under wine, without a WebView2 runtime
# (the dialog, then 101) or with one registered (a plain error, then 101).
# Without a runtime, the dialog's link is clicked with a recorder registered
# as the handler of https addresses, which writes what it is asked to open.
# Needs a display of its own: run it under with-display.sh --own.
# Usage: start_up_test.sh missing|present WINE_RUN PREFIX QUORVANE_EXE PROBE_EXE RECORDER_EXE
set -uo pipefail
mode=$1 wine_run=$2 prefix=$3 quorvane=$4 probe=$5 recorder=$6
work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
# A Unix path as wine names it on its Z: drive.
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

key='HKCU\Software\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}'
if [ "$mode" = present ]; then
  "$wine_run" "$prefix" reg add "$key" /v pv /t REG_SZ /d 120.0.2210.91 /f >/dev/null 2>&1 || fail "could not register a runtime"
  trap '"$wine_run" "$prefix" reg delete "$key" /f >/dev/null 2>&1; cleanup' EXIT
fi

https_key='HKLM\Software\Classes\https\shell\open\command'
record=$work/opened
if [ "$mode" = missing ]; then
  "$wine_run" "$prefix" reg export "$https_key" "$(windows_path "$work/https.reg")" /y >/dev/null 2>&1 ||
    fail "could not save the https handler"
  trap '"$wine_run" "$prefix" reg import "$(windows_path "$work/https.reg")" >/dev/null 2>&1; cleanup' EXIT
  "$wine_run" "$prefix" reg add "$https_key" /ve /t REG_SZ \
    /d "\"$(windows_path "$recorder")\" \"$(windows_path "$record")\" \"%1\"" /f >/dev/null 2>&1 ||
    fail "could not register the recorder for https"
fi

"$wine_run" "$prefix" "$quorvane" >"$work/out" 2>"$work/err" &
app=$!

if [ "$mode" = missing ]; then
  "$wine_run" "$prefix" "$probe" "$(windows_path "$record")" | tee "$work/probe"
  [ "${PIPESTATUS[0]}" -eq 0 ] || { kill "$app" 2>/dev/null; fail "the windows are not as expected"; }
  # Dismiss the dialog the way a user would, with a click on OK (the click on
  # the link took the keyboard focus), again while the program runs: a click
  # before the dialog takes input is lost.
  read -r x y < <(sed -n 's/^OK button centre: //p' "$work/probe")
  [ -n "${y:-}" ] || { kill "$app" 2>/dev/null; fail "the probe did not say where the OK button is"; }
  # No "--sync": from the second try on the pointer is already there, and
  # a synced move waits for a motion that never comes, so its click would
  # never be sent. The server takes the move and the click in order anyway.
  dismissed=
  for _ in $(seq 20); do
    timeout 5 xdotool mousemove "$x" "$y" click 1 2>/dev/null
    for _ in $(seq 30); do
      kill -0 "$app" 2>/dev/null || { dismissed=yes; break; }
      sleep 0.1
    done
    [ -n "$dismissed" ] && break
  done
  [ -n "$dismissed" ] || { kill "$app" 2>/dev/null; fail "quorvane.exe did not end when its dialog was dismissed"; }
fi

# The process must end by itself.
for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then
  kill "$app"
  fail "quorvane.exe did not end"
fi
wait "$app"
status=$?
echo "status: $status"
echo "standard error:"; cat "$work/err"
[ "$status" -eq 101 ] || fail "status $status, expected 101"
grep -q '^Failed to setup app: ' "$work/err" || grep -q "Failed to setup app: " "$work/err" || fail "no \"Failed to setup app: \" on standard error"
if [ "$mode" = missing ]; then
  grep -q 'Failed to setup app: Could not find the WebView2 Runtime.' "$work/err" || fail "the error does not name the missing runtime"
  opened=$(iconv -f UTF-16LE -t UTF-8 "$record" 2>/dev/null)
  echo "opened: $opened"
  [ "$opened" = "https://developer.microsoft.com/en-us/microsoft-edge/webview2/" ] ||
    fail "the link's click did not open the download page exactly once"
else
  grep -q 'cannot host the WebView2 engine' "$work/err" || fail "the error does not say the engine cannot be hosted"
fi
echo "passed"
