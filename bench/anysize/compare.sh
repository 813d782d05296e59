#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures at any size, measured by hand (not part of the tests):
#  1. time: a 1024 px square PNG of the default avatar made from the command
#     line ("--width 1024 --frame carre"), whole process, median of 7 runs,
#     beside DiceBear 9 (avataaars, createAvatar then toPng at size 1024) in
#     one node process per picture, median of 7, and DiceBear's render alone
#     inside one process (median of 7 after a warm-up) beside ours inside one
#     process (bench_anysize: drawing and PNG file, median of 15); the ratios
#     ours / DiceBear of the whole processes and of the renders inside;
#  2. crispness: the mean gradient magnitude (Sobel, on grey) along the
#     edges, and how many pixels the edges take, of our 1024 px portrait
#     against librsvg's drawing of our SVG picture at that size, and against
#     the 345 px export scaled up to the same size (bicubic, and nearest
#     neighbour for its stair steps): a crisper edge is steeper and thinner;
#  3. memory (with --memory, long: tens of minutes on two cores): the peak
#     resident memory of a batch of 1,000 and of 10,000 words at 512 px
#     "carre" PNG, --jobs 1, and their ratio.
# Usage: bench/anysize/compare.sh [--memory] [build dir, default: build/]
# DiceBear is installed with npm into BUILD/bench-dicebear/ the first time, as
# bench/throughput/compare.sh does; without node and npm its rows are skipped.
set -euo pipefail
memory=0
if [[ "${1:-}" == --memory ]]; then
    memory=1
    shift
fi
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
run=$build/run
prog=$run/quiro-avatars
[[ -x "$prog" ]] || { echo "no $prog: build the program first" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quiro-anysize.XXXXXX")
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }
# Median wall time in milliseconds of 7 runs of a command.
median7() {
    local times=() start end
    for _ in 1 2 3 4 5 6 7; do
        start=$(now_ns)
        "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
        end=$(now_ns)
        times+=($(((end - start) / 1000000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 4p
}

echo "1. A 1024 x 1024 square PNG of the default avatar"
ours=$(median7 env -C "$run" "$prog" --width 1024 --frame carre --output "$work/ours.png")
echo "   ours, whole process:                 $ours ms"
db_dir=$build/bench-dicebear
if command -v node >/dev/null && command -v npm >/dev/null; then
    if [[ ! -d "$db_dir/node_modules/@dicebear/converter" ]]; then
        mkdir -p "$db_dir"
        cat >"$db_dir/package.json" <<'JSON'
{
  "name": "quiro-bench-dicebear",
  "private": true,
  "description": "DiceBear for the benchmarks of bench/",
  "dependencies": {
    "@dicebear/core": "^9.0.0",
    "@dicebear/collection": "^9.0.0",
    "@dicebear/converter": "^9.0.0"
  }
}
JSON
        (cd "$db_dir" && npm install --no-audit --no-fund >&2) || true
    fi
    cat >"$db_dir/one1024.mjs" <<'JS'
import { writeFileSync } from 'node:fs';
import { createAvatar } from '@dicebear/core';
import { avataaars } from '@dicebear/collection';
import { toPng } from '@dicebear/converter';
const render = async (seed) =>
    Buffer.from(
        await toPng(createAvatar(avataaars, { seed, size: 1024 }), { size: 1024 }).toArrayBuffer());
if (process.argv[3] === 'inside') {
    await render('warm-up');
    const times = [];
    for (let i = 0; i < 7; ++i) {
        const start = process.hrtime.bigint();
        await render('Felix' + i);
        times.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    times.sort((a, b) => a - b);
    console.log(times[3].toFixed(1));
} else {
    writeFileSync(process.argv[2], await render('Felix'));
}
JS
    if [[ -d "$db_dir/node_modules/@dicebear/converter" ]]; then
        db=$(median7 node "$db_dir/one1024.mjs" "$work/dicebear.png")
        inside=$(node "$db_dir/one1024.mjs" - inside)
        echo "   DiceBear, whole node process:        $db ms ($(identify -format '%wx%h' "$work/dicebear.png"))"
        echo "   DiceBear, render inside the process: $inside ms"
        echo "   ratio ours / DiceBear (processes):   $(awk -v a="$ours" -v b="$db" 'BEGIN { printf "%.2f", a / b }')"
        bench=$build/bench/anysize/bench_anysize
        if [[ -x "$bench" ]]; then
            report=$(cd "$run" && "$bench" 1024 | tail -n 1)
            mine=$(sed -n 's/.*both \([0-9.]*\) ms.*/\1/p' <<<"$report")
            echo "   ours, render inside the process:     $mine ms ($(sed 's/^ *//' <<<"$report"))"
            echo "   ratio ours / DiceBear (inside):      $(awk -v a="$mine" -v b="$inside" 'BEGIN { printf "%.2f", a / b }')"
        fi
    else
        echo "   DiceBear: not installed (npm install failed)"
    fi
else
    echo "   DiceBear: skipped (needs node and npm)"
fi

echo "2. Crispness at 1024 px wide: the mean Sobel gradient magnitude along the"
echo "   edges (pixels where it exceeds 40, on grey) and the share of such pixels:"
echo "   a crisp outline is steep and thin; a blurred one is gentle and wide"
(cd "$run" && "$prog" --width 1024 --output "$work/vector.png" && "$prog" --output "$work/345.png" &&
    "$prog" --width 1024 --output "$work/vector.svg")
rsvg-convert -w 1024 -h 1143 "$work/vector.svg" -o "$work/librsvg.png"
convert "$work/345.png" -filter catrom -resize 1024x1143\! "$work/bicubic.png"
convert "$work/345.png" -filter point -resize 1024x1143\! "$work/nearest.png"
/usr/bin/python3 - "$work" <<'PY'
import sys
from PIL import Image
work = sys.argv[1]
def edges(name):
    grey = Image.open(f"{work}/{name}.png").convert("L")
    w, h = grey.size
    p = grey.tobytes()
    total = 0.0
    count = 0
    for y in range(1, h - 1):
        r0, r1, r2 = (y - 1) * w, y * w, (y + 1) * w
        for x in range(1, w - 1):
            gx = (p[r0 + x + 1] + 2 * p[r1 + x + 1] + p[r2 + x + 1]) - \
                 (p[r0 + x - 1] + 2 * p[r1 + x - 1] + p[r2 + x - 1])
            gy = (p[r2 + x - 1] + 2 * p[r2 + x] + p[r2 + x + 1]) - \
                 (p[r0 + x - 1] + 2 * p[r0 + x] + p[r0 + x + 1])
            m = (gx * gx + gy * gy) ** 0.5
            if m > 40:
                total += m
                count += 1
    return total / count, 100.0 * count / (w * h)
for name, label in (("vector", "drawn at 1024 (ours)"),
                    ("librsvg", "our SVG drawn at 1024 by librsvg"),
                    ("bicubic", "345 export, bicubic x2.97"),
                    ("nearest", "345 export, nearest x2.97 (steep but stair-stepped)")):
    mean, share = edges(name)
    print(f"   {label:52} {mean:6.1f} along {share:4.1f} % of pixels")
PY

if [[ $memory == 1 && ! -x /usr/bin/time ]]; then
    echo "3. Peak memory: skipped, it needs /usr/bin/time (apt-get install time)"
elif [[ $memory == 1 ]]; then
    echo "3. Peak memory of a batch at 512 px carre PNG, --jobs 1"
    printf 'membre%05d\n' $(seq 0 9999) >"$work/words10000.txt"
    head -n 1000 "$work/words10000.txt" >"$work/words1000.txt"
    for count in 1000 10000; do
        rm -rf "$work/out"
        /usr/bin/time -f %M -o "$work/peak" env -C "$run" "$prog" --words "$work/words$count.txt" \
            --output-dir "$work/out" --width 512 --frame carre --jobs 1 2>/dev/null
        peak[$count]=$(tail -n 1 "$work/peak")
        echo "   $count words: ${peak[$count]} KiB"
    done
    echo "   ratio 10,000 / 1,000: $(awk -v a="${peak[10000]}" -v b="${peak[1000]}" 'BEGIN { printf "%.2f", a / b }')"
fi
