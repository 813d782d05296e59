#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory (VmHWM, the kernel's maxrss of the exited process), side by side
# in one run: a session that loads every part once against a bare Qt Widgets
# window with one label. Both on a private Xvfb with openbox, from the
# working folder. Usage: bench/memory/compare.sh [build dir] [runs]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-5}
cd "$build/run"
exec "$top/tests/xvfb/xvfb-run.sh" python3 - "$build/bench" "$runs" <<'PY'
import os, statistics, subprocess, sys
bench, runs = sys.argv[1], int(sys.argv[2])
progs = {"session": f"{bench}/memory/bench_session_all_parts",
         "bare": f"{bench}/startup/bench_startup_bare"}
peaks = {k: [] for k in progs}
for _ in range(runs):
    for name, prog in progs.items():
        child = subprocess.Popen([prog], stdout=subprocess.PIPE)
        out = child.stdout.read().decode().strip()
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            sys.exit(f"{prog} failed ({child.returncode}): {out}")
        if out:
            print(f"{name}: {out}")
        peaks[name].append(usage.ru_maxrss)  # KiB
med = {k: statistics.median(v) for k, v in peaks.items()}
for k in progs:
    print(f"{k:8s} peak memory median {med[k] / 1024:6.1f} MiB  ({runs} runs: "
          + ", ".join(f"{p / 1024:.1f}" for p in peaks[k]) + ")")
print(f"ratio session/bare (medians): {med['session'] / med['bare']:.2f} (target <= 1.5)")
PY
