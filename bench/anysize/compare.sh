#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures at any size, measured by hand (not part of the tests):
#  1. time: a 1024 px square PNG of the default avatar made from the command
#     line ("--width 1024 --frame carre"), whole process, median of 7 runs,
#     beside DiceBear 9 (avataaars, createAvatar then toPng at size 1024) in
#     one node process per picture, median of 7, and DiceBear's render alone
#     inside one process (median of 7 after a warm-up); the ratio ours /
#     DiceBear of the whole processes;
#  2. crispness: the mean gradient magnitude (Sobel, on grey) over the
#     strongest 5 % of pixels, that is along the outlines, of our 1024 px
#     portrait against the 345 px export scaled up to the same size (nearest
#     neighbour and bicubic): a sharper edge changes more per pixel;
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
    else
        echo "   DiceBear: not installed (npm install failed)"
    fi
else
    echo "   DiceBear: skipped (needs node and npm)"
fi

echo "2. Crispness at 1024 px wide (mean Sobel magnitude of the strongest 5 % of pixels)"
(cd "$run" && "$prog" --width 1024 --output "$work/vector.png" && "$prog" --output "$work/345.png")
convert "$work/345.png" -filter point -resize 1024x1143\! "$work/nearest.png"
convert "$work/345.png" -filter catrom -resize 1024x1143\! "$work/bicubic.png"
/usr/bin/python3 - "$work" <<'PY'
import sys
from PIL import Image, ImageFilter
work = sys.argv[1]
def edge_strength(name):
    grey = Image.open(f"{work}/{name}.png").convert("L")
    gx = grey.filter(ImageFilter.Kernel((3, 3), [-1, 0, 1, -2, 0, 2, -1, 0, 1], 1, 128))
    gy = grey.filter(ImageFilter.Kernel((3, 3), [-1, -2, -1, 0, 0, 0, 1, 2, 1], 1, 128))
    magnitudes = sorted(((a - 128) ** 2 + (b - 128) ** 2) ** 0.5
                        for a, b in zip(gx.getdata(), gy.getdata()))
    top = magnitudes[int(len(magnitudes) * 0.95):]
    return sum(top) / len(top)
for name, label in (("vector", "drawn at 1024 (ours)"), ("nearest", "345 export, nearest x2.97"),
                    ("bicubic", "345 export, bicubic x2.97")):
    print(f"   {label:28} {edge_strength(name):6.1f}")
PY

if [[ $memory == 1 ]]; then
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
