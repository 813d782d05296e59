#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cold start, side by side in one run: the editor up to the default avatar
# drawn, against a bare Qt Widgets window with one label. Runs both
# alternately on a private Xvfb with openbox, from the working folder. A third
# program, the bare label in the editor's frame (borderless 1005 x 683 at
# (487, 96), counted once activated), shows what the window manager and the
# X server take for a window of that size, whatever it holds.
# Usage: bench/startup/compare.sh [build dir] [runs]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-20}
cd "$build/run"
exec "$top/tests/xvfb/xvfb-run.sh" python3 - "$build/bench/startup" "$runs" <<'PY'
import signal, statistics, subprocess, sys, time
bench, runs = sys.argv[1], int(sys.argv[2])
progs = {"editor": [f"{bench}/bench_startup_editor"],
         "bare": [f"{bench}/bench_startup_bare"],
         "framed": [f"{bench}/bench_startup_bare", "--editor-frame"]}
def run(cmd):
    # A blocking wait: subprocess's wait with a time-out polls and would round
    # the times up to its polling step. The alarm ends a run that hangs.
    # Returns the milliseconds from the start to the program's "drawn" line
    # (the same monotonic clock on both sides) and to the process's end.
    start = time.monotonic_ns()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, text=True)
    signal.signal(signal.SIGALRM, lambda *_: proc.kill())
    signal.alarm(30)
    out = proc.stdout.read()
    code = proc.wait()
    end = time.monotonic_ns()
    signal.alarm(0)
    if code != 0:
        sys.exit(f"{cmd[0]} failed ({code})")
    stamps = [int(l.split()[1]) for l in out.splitlines() if l.startswith("drawn ")]
    if len(stamps) != 1:
        sys.exit(f"{cmd[0]} printed no drawn line")
    return (stamps[0] - start) / 1e6, (end - start) / 1e6
for p in progs.values():          # warm the file cache once
    run(p)
drawn = {k: [] for k in progs}
whole = {k: [] for k in progs}
for _ in range(runs):
    for name, prog in progs.items():
        d, w = run(prog)
        drawn[name].append(d)
        whole[name].append(w)
for title, times in (("start to drawn", drawn), ("whole process, exit included", whole)):
    med = {k: statistics.median(v) for k, v in times.items()}
    print(f"{title}:")
    for k in progs:
        print(f"  {k:7s} median {med[k]:7.1f} ms  min {min(times[k]):7.1f} ms  ({runs} runs)")
    print(f"  ratio editor/bare (medians): {med['editor'] / med['bare']:.2f}")
    print(f"  ratio editor/framed bare (medians): {med['editor'] / med['framed']:.2f}")
PY
