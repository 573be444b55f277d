#!/usr/bin/python3
"""Start-up probe: how long the client takes to show its first page, and how
much memory it needs for it, next to a bare WebKitGTK window.

A loopback HTTP server serves one small page whose window 'load' event sends
a beacon back (GET /loaded), so the server notes the moment the first load
completed without anything inside the client knowing about it. Each run
starts one program under the current DISPLAY with its own throw-away HOME
and XDG folders, measures the time from spawn to the beacon, samples the
proportional set size (Pss from /proc/<pid>/smaps_rollup) of the whole
process tree, WebKit's web and network processes included, every 20 ms until
a second after the beacon, and then ends the tree and reaps it.

The client's start address is fixed when it is built, so the probe uses a
client configured with -DQUORVANE_ORIGIN=http://127.0.0.1:<port>; the server
listens on that port and the bare window is given the same URL.

    /usr/bin/python3 bench/startup_probe.py --client build/probe/src/quorvane \
        --bare build/probe/bench/bare_window --origin http://127.0.0.1:48213

The ratios client/bare are printed for time and memory; they are a
measurement, not a verdict: the exit status is non-zero only when a run could
not be measured at all.
"""

import argparse
import ctypes
import http.server
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

TARGET_RATIO = 1.05
AFTER_BEACON = 1.0

PAGE = b"""<!doctype html>
<html><head><meta charset="utf-8"><title>Start-up probe</title></head>
<body><p>Start-up probe</p>
<script>
addEventListener("load", function () { fetch("/loaded", {cache: "no-store"}); });
</script>
</body></html>
"""


class Beacon:
    """The moment the armed run's page reported its load, or None."""

    def __init__(self):
        self._lock = threading.Lock()
        self._armed = False
        self.page_at = None
        self.loaded_at = None

    def arm(self):
        with self._lock:
            self._armed = True
            self.page_at = None
            self.loaded_at = None

    def disarm(self):
        with self._lock:
            self._armed = False

    def note(self, path, when):
        with self._lock:
            if not self._armed:
                return
            if path == "/" and self.page_at is None:
                self.page_at = when
            elif path == "/loaded" and self.loaded_at is None:
                self.loaded_at = when


def make_server(port, beacon):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            when = time.monotonic()
            path = urllib.parse.urlsplit(self.path).path
            beacon.note(path, when)
            if path == "/":
                body, status, kind = PAGE, 200, "text/html; charset=utf-8"
            elif path == "/loaded":
                body, status, kind = b"", 204, None
            else:
                body, status, kind = b"not found\n", 404, "text/plain"
            self.send_response(status)
            if kind:
                self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            if body:
                self.wfile.write(body)

        def log_message(self, format, *args):  # noqa: A002 - the base class's name
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    return server


# --- the process tree ---------------------------------------------------------

PR_SET_CHILD_SUBREAPER = 36


def become_subreaper():
    """WebKit's helper processes outlive the program that started them by a
    moment; as a subreaper the probe inherits them, so it can count and reap
    them instead of leaving them to init."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def children_of(pid):
    kids = []
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return kids
    for tid in tasks:
        try:
            with open(f"/proc/{pid}/task/{tid}/children", "rb") as f:
                kids.extend(int(x) for x in f.read().split())
        except OSError:
            pass
    return kids


def descendants(root):
    """Every process below `root`: with the probe a subreaper, everything the
    measured program started, whether or not its parent is still alive."""
    found, todo = [], children_of(root)
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children_of(pid))
    return found


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup", "rb") as f:
            for line in f:
                if line.startswith(b"Pss:"):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return None


def command_name(pid):
    try:
        with open(f"/proc/{pid}/comm", "rb") as f:
            return f.read().decode(errors="replace").strip()
    except OSError:
        return "?"


def end_tree(proc, me):
    """SIGTERM the program's process group and anything else it left, then
    reap all of it; what is still there after a few seconds gets SIGKILL."""
    def signal_all(sig):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            pass
        for pid in descendants(me):
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass

    signal_all(signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        signal_all(signal.SIGKILL)
        proc.wait()
    deadline = time.monotonic() + 5
    killed = False
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            if time.monotonic() > deadline and not killed:
                signal_all(signal.SIGKILL)
                killed = True
            time.sleep(0.02)


# --- one run ------------------------------------------------------------------


class RunFailed(Exception):
    pass


def throwaway_env(root):
    env = dict(os.environ)
    folders = {
        "HOME": "home",
        "XDG_CONFIG_HOME": "home/.config",
        "XDG_CACHE_HOME": "home/.cache",
        "XDG_DATA_HOME": "home/.local/share",
        "XDG_STATE_HOME": "home/.local/state",
        "XDG_RUNTIME_DIR": "runtime",
    }
    for name, sub in folders.items():
        path = os.path.join(root, sub)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[name] = path
    return env


def measure(argv, beacon, timeout, interval):
    """Runs `argv` once; returns (ms to the page request, ms to the beacon, peak KiB,
    {name: KiB at peak})."""
    me = os.getpid()
    root = tempfile.mkdtemp(prefix="startup-probe-")
    try:
        env = throwaway_env(root)
        log_path = os.path.join(root, "output.log")
        with open(log_path, "wb") as log:
            beacon.arm()
            started = time.monotonic()
            proc = subprocess.Popen(argv, env=env, cwd=env["HOME"], stdin=subprocess.DEVNULL,
                                    stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
            peak, peak_parts = 0, {}
            failure = None
            try:
                next_sample = started
                while True:
                    now = time.monotonic()
                    parts = {}
                    for pid in descendants(me):
                        kib = pss_kib(pid)
                        if kib is not None:
                            name = command_name(pid)
                            parts[name] = parts.get(name, 0) + kib
                    total = sum(parts.values())
                    if total > peak:
                        peak, peak_parts = total, parts
                    loaded = beacon.loaded_at
                    if loaded is not None and now >= loaded + AFTER_BEACON:
                        break
                    if loaded is None and proc.poll() is not None:
                        failure = f"exited with status {proc.returncode} before the page loaded"
                        break
                    if now - started > timeout:
                        got = "never asked for the page" if beacon.page_at is None else "fetched the page but never reported its load"
                        failure = f"{got} within {timeout:.0f} s"
                        break
                    # Keep to the interval; after a sample that overran it, start afresh.
                    next_sample += interval
                    delay = next_sample - time.monotonic()
                    if delay > 0:
                        time.sleep(delay)
                    else:
                        next_sample = time.monotonic()
            finally:
                beacon.disarm()
                end_tree(proc, me)
        if failure:
            with open(log_path, "rb") as f:
                tail = f.read()[-2000:].decode(errors="replace")
            raise RunFailed(failure + (f"; its output ended with:\n{tail}" if tail.strip() else ""))
        return (beacon.page_at - started) * 1000.0, (beacon.loaded_at - started) * 1000.0, peak, peak_parts
    finally:
        shutil.rmtree(root, ignore_errors=True)


# --- the probe ----------------------------------------------------------------


def loopback_port(origin):
    m = re.fullmatch(r"http://127\.0\.0\.1:(\d+)/?", origin)
    if not m or not 0 < int(m.group(1)) < 65536:
        raise SystemExit(f"startup_probe: the client's origin is {origin!r}; the probe needs a client "
                         "configured with -DQUORVANE_ORIGIN=http://127.0.0.1:<port> (e.g. 48213)")
    return int(m.group(1))


def mib(kib):
    return kib / 1024.0


def describe(parts):
    return ", ".join(f"{name} {mib(kib):.1f}" for name, kib in sorted(parts.items(), key=lambda kv: -kv[1]))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--client", required=True, help="the client built with a loopback origin")
    ap.add_argument("--bare", required=True, help="the bare_window baseline")
    ap.add_argument("--origin", default="http://127.0.0.1:48213",
                    help="the origin the client was built with (default %(default)s)")
    ap.add_argument("--runs", type=int, default=5, help="measured runs of each program (default %(default)s)")
    ap.add_argument("--warmup", type=int, default=1,
                    help="unrecorded runs of each first, to fill the file cache (default %(default)s)")
    ap.add_argument("--timeout", type=float, default=30.0, help="seconds a run may take to load (default %(default)s)")
    ap.add_argument("--interval", type=float, default=0.020,
                    help="seconds between memory samples (default %(default)s); each sample costs the kernel "
                    "a walk of every process's page tables, so a longer one disturbs the timing less")
    args = ap.parse_args()

    if not os.environ.get("DISPLAY"):
        raise SystemExit("startup_probe: DISPLAY is not set; start an X server (e.g. Xvfb) first")
    for path in (args.client, args.bare):
        if not os.access(path, os.X_OK):
            raise SystemExit(f"startup_probe: {path} is not an executable")
    port = loopback_port(args.origin)
    url = f"http://127.0.0.1:{port}/"

    become_subreaper()
    beacon = Beacon()
    try:
        server = make_server(port, beacon)
    except OSError as e:
        raise SystemExit(f"startup_probe: cannot listen on 127.0.0.1:{port}: {e.strerror}")
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
    sys.setswitchinterval(0.001)

    programs = {"client": [os.path.abspath(args.client)], "bare": [os.path.abspath(args.bare), url]}
    results = {"client": [], "bare": []}
    print(f"start-up probe: {url}, {args.runs} runs each after {args.warmup} warm-up, "
          f"DISPLAY={os.environ['DISPLAY']}, load average {os.getloadavg()[0]:.1f}")
    try:
        for i in range(args.warmup + args.runs):
            # Alternate which program goes first, so neither always follows the other.
            order = ("client", "bare") if i % 2 == 0 else ("bare", "client")
            for name in order:
                try:
                    asked, ms, peak, parts = measure(programs[name], beacon, args.timeout, args.interval)
                except RunFailed as e:
                    raise RunFailed(f"{name} ({programs[name][0]}): {e}") from None
                tag = "warm-up" if i < args.warmup else f"run {i - args.warmup + 1}"
                if i >= args.warmup:
                    results[name].append((ms, peak))
                print(f"  {name:6} {tag:8} {ms:7.1f} ms (page asked at {asked:6.1f})  "
                      f"peak PSS {mib(peak):6.1f} MiB  ({describe(parts)})",
                      flush=True)
    except RunFailed as e:
        print(f"startup_probe: a run failed: {e}", file=sys.stderr)
        return 1
    finally:
        server.shutdown()

    # A busy machine stretches both programs' times; the load says how far to trust them.
    print(f"load average at the end {os.getloadavg()[0]:.1f}")
    med = {name: (statistics.median(ms for ms, _ in rs), statistics.median(p for _, p in rs))
           for name, rs in results.items()}
    print()
    for name in ("client", "bare"):
        print(f"{name:6} median: {med[name][0]:7.1f} ms  {mib(med[name][1]):6.1f} MiB PSS")
    t_ratio = med["client"][0] / med["bare"][0]
    m_ratio = med["client"][1] / med["bare"][1]
    verdict = lambda r: "within" if r <= TARGET_RATIO else "over"  # noqa: E731
    print(f"client/bare: time {t_ratio:.3f} ({verdict(t_ratio)} {TARGET_RATIO}), "
          f"PSS {m_ratio:.3f} ({verdict(m_ratio)} {TARGET_RATIO})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
