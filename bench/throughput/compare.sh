#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Batch throughput and peak memory of the command line, side by side in one
# run, printed as one small table:
#  - avatars per second for 1,000 words (membre0000..membre0999) written as
#    345 x 385 PNG files by "quiro-avatars --words FILE --output-dir DIR" with
#    --jobs 1 and --jobs 2, and as BMP with --jobs 1 for reference: the wall
#    clock of the whole process (start-up and reading the part files included)
#    and the program's own count (from after reading the word list, as it
#    prints it on standard error);
#  - the same for DiceBear 9 (the avataaars style, createAvatar then toPng at
#    size 345, so 345 x 345, seeds = the same 1,000 words, in one node
#    process, each PNG written to a file with a plain write, where ours goes
#    through a temporary file synced to disk then renamed): wall clock of the
#    node process and of its rendering loop alone;
#  - the ratios ours / DiceBear for --jobs 1 and --jobs 2;
#  - the peak resident memory (/usr/bin/time -f %M) of a 1,000-word and of a
#    10,000-word PNG batch, --jobs 1 and --jobs 2, and their ratio: a batch
#    should cost about the same memory whatever its length. The 1,000-word
#    peaks are those of the timed runs above.
# Each figure is one run (after a 20-word warm-up that fills the file cache);
# every batch is checked: as many pictures as words, plus index.csv.
#
# Run by hand after building, from anywhere (it is not part of the tests):
#   bench/throughput/compare.sh [build dir, default: the source folder's build]
# Our program runs from BUILD/run so that it finds Faces/. DiceBear is installed
# with npm into BUILD/bench-dicebear/ the first time (needs nodejs and npm:
# apt-get install nodejs npm); without them its rows are skipped. The memory
# rows need /usr/bin/time (apt-get install time). Takes 3 to 6 minutes on two
# cores; the pictures go to a temporary folder removed at the end.
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
run="$build/run"
prog="$run/quiro-avatars"
[ -x "$prog" ] || { echo "no $prog: build the program first" >&2; exit 1; }
[ -d "$run/Faces" ] || { echo "no $run/Faces" >&2; exit 1; }

timer=/usr/bin/time
if [ ! -x "$timer" ]; then
    echo "note: no /usr/bin/time (apt-get install time): no peak memory figures" >&2
    timer=
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quiro-throughput.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf 'membre%04d\n' $(seq 0 9999) >"$work/words10000.txt"
head -n 1000 "$work/words10000.txt" >"$work/words1000.txt"
head -n 20 "$work/words10000.txt" >"$work/words20.txt"

now_ns() { date +%s%N; }

# Runs one command with its peak memory written to $work/peak (when
# /usr/bin/time is there); sets WALL (seconds) and PEAK (KiB, or "").
# Standard error goes to $work/stderr.
timed() {
    local start end
    rm -f "$work/peak"
    start=$(now_ns)
    if [ -n "$timer" ]; then
        "$timer" -f %M -o "$work/peak" "$@" 2>"$work/stderr" >/dev/null || {
            cat "$work/stderr" >&2; echo "failed: $*" >&2; exit 1; }
        PEAK=$(tail -n 1 "$work/peak")
    else
        "$@" 2>"$work/stderr" >/dev/null || {
            cat "$work/stderr" >&2; echo "failed: $*" >&2; exit 1; }
        PEAK=
    fi
    end=$(now_ns)
    WALL=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
}

# One batch of ours: ours WORDFILE COUNT FORMAT JOBS. Sets WALL, PEAK, BYTES
# (mean file size) and INNER (the program's own seconds, from its closing line
# on standard error).
ours() {
    local words=$1 count=$2 format=$3 jobs=$4 out="$work/out"
    rm -rf "$out"
    timed env -C "$run" "$prog" --words "$words" --output-dir "$out" \
        --format "$format" --jobs "$jobs"
    local made lines
    made=$(find "$out" -maxdepth 1 -name "*.$format" | wc -l)
    lines=$(wc -l <"$out/index.csv")
    if [ "$made" -ne "$count" ] || [ "$lines" -ne $((count + 1)) ]; then
        echo "batch of $count ($format, --jobs $jobs): $made pictures," \
             "index.csv of $lines lines" >&2
        exit 1
    fi
    BYTES=$(find "$out" -maxdepth 1 -name "*.$format" -printf '%s\n' |
            awk '{ s += $1 } END { printf "%.0f", s / NR }')
    # "... en 12.34 s (81 par seconde, ...": the decimal mark follows the locale.
    INNER=$(sed -n 's/.* en \([0-9]*[.,][0-9]*\) s (.*/\1/p' "$work/stderr" | tr , . | tail -n 1)
    rm -rf "$out"
}

rate() { awk -v n="$1" -v s="$2" 'BEGIN { if (s == "" || s <= 0) print "-"; else printf "%.1f", n / s }'; }
mib() { awk -v k="$1" 'BEGIN { if (k == "") print "-"; else printf "%.1f MiB", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b <= 0) print "-"; else printf "%.2f", a / b }'; }

echo "quiro-avatars throughput, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores"
echo "program: $prog ($("$prog" --version | head -n 1))"
echo "load at start:$(uptime | sed 's/.*load average://')"
echo

# Warm-up: the part files and the libraries into the file cache.
ours "$work/words20.txt" 20 png 1

declare -A wall inner peak bytes
for cfg in "png 1" "png 2" "bmp 1"; do
    read -r format jobs <<<"$cfg"
    ours "$work/words1000.txt" 1000 "$format" "$jobs"
    wall[$cfg]=$(rate 1000 "$WALL")
    inner[$cfg]=$(rate 1000 "$INNER")
    peak[$cfg]=$PEAK
    bytes[$cfg]=$BYTES
done

# DiceBear, in its own folder of the build.
db_wall=- db_inner=- db_peak='' db_bytes='' db_label="DiceBear avataaars toPng"
db_dir="$build/bench-dicebear"
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "note: DiceBear row skipped: needs nodejs and npm (apt-get install nodejs npm)" >&2
else
    mkdir -p "$db_dir"
    if [ ! -d "$db_dir/node_modules/@dicebear/core" ] ||
       [ ! -d "$db_dir/node_modules/@dicebear/collection" ] ||
       [ ! -d "$db_dir/node_modules/@dicebear/converter" ]; then
        cat >"$db_dir/package.json" <<'JSON'
{
  "name": "quiro-bench-dicebear",
  "private": true,
  "description": "DiceBear for bench/throughput/compare.sh",
  "dependencies": {
    "@dicebear/core": "^9.0.0",
    "@dicebear/collection": "^9.0.0",
    "@dicebear/converter": "^9.0.0"
  }
}
JSON
        echo "installing DiceBear 9 into $db_dir (npm install)..." >&2
        (cd "$db_dir" && npm install --no-audit --no-fund >&2) ||
            echo "note: npm install failed in $db_dir: DiceBear row skipped" >&2
    fi
    cat >"$db_dir/render.mjs" <<'JS'
// Renders one avataaars PNG per word of argv[2] into the folder argv[3]; prints
// "count loopSeconds meanBytes" on standard output.
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { createAvatar } from '@dicebear/core';
import { avataaars } from '@dicebear/collection';
import { toPng } from '@dicebear/converter';

const words = readFileSync(process.argv[2], 'utf8').split('\n').filter((w) => w !== '');
const out = process.argv[3];
mkdirSync(out, { recursive: true });
const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const t0 = performance.now();
let bytes = 0;
for (const word of words) {
  const avatar = createAvatar(avataaars, { seed: word, size: 345 });
  const png = new Uint8Array(await toPng(avatar.toString()).toArrayBuffer());
  if (!signature.every((b, i) => png[i] === b)) throw new Error(`not a PNG for ${word}`);
  writeFileSync(join(out, `${word}.png`), png);
  bytes += png.byteLength;
}
const seconds = (performance.now() - t0) / 1000;
console.log(`${words.length} ${seconds} ${Math.round(bytes / words.length)}`);
JS
    if [ -d "$db_dir/node_modules/@dicebear/core" ]; then
        db_version=$(node -p "require('$db_dir/node_modules/@dicebear/core/package.json').version")
        db_label="DiceBear $db_version avataaars toPng"
        case $db_version in
            9.*) ;;
            *) echo "note: DiceBear $db_version installed, not 9.x" >&2 ;;
        esac
        # Warm-up, then the measured run.
        rm -rf "$work/db"
        timed node "$db_dir/render.mjs" "$work/words20.txt" "$work/db"
        rm -rf "$work/db"
        start=$(now_ns)
        if [ -n "$timer" ]; then
            "$timer" -f %M -o "$work/peak" node "$db_dir/render.mjs" \
                "$work/words1000.txt" "$work/db" >"$work/db.out"
            db_peak=$(tail -n 1 "$work/peak")
        else
            node "$db_dir/render.mjs" "$work/words1000.txt" "$work/db" >"$work/db.out"
        fi
        end=$(now_ns)
        read -r db_count db_loop db_bytes <"$work/db.out"
        made=$(find "$work/db" -maxdepth 1 -name '*.png' | wc -l)
        if [ "$db_count" -ne 1000 ] || [ "$made" -ne 1000 ]; then
            echo "DiceBear: $db_count avatars, $made files" >&2
            exit 1
        fi
        rm -rf "$work/db"
        db_wall=$(rate 1000 "$(awk -v a="$start" -v b="$end" 'BEGIN { print (b - a) / 1e9 }')")
        db_inner=$(rate 1000 "$db_loop")
    fi
fi

# Memory: 10,000 words against the 1,000 above.
declare -A big
if [ -n "$timer" ]; then
    for jobs in 1 2; do
        ours "$work/words10000.txt" 10000 png "$jobs"
        big[$jobs]=$PEAK
        wall["png $jobs 10000"]=$(rate 10000 "$WALL")
    done
fi

row() { printf '%-38s %11s %11s %11s %10s\n' "$@"; }
row "1,000 words, one picture each" "avatars/s" "avatars/s" "peak" "mean"
row "" "wall clock" "in process" "memory" "file"
for cfg in "png 1" "png 2" "bmp 1"; do
    read -r format jobs <<<"$cfg"
    row "quiro-avatars ${format^^} 345x385 --jobs $jobs" "${wall[$cfg]}" "${inner[$cfg]}" \
        "$(mib "${peak[$cfg]}")" "${bytes[$cfg]} B"
done
db_file=-
[ -z "$db_bytes" ] || db_file="$db_bytes B"
row "$db_label 345x345" "$db_wall" "$db_inner" "$(mib "$db_peak")" "$db_file"
for jobs in 1 2; do
    row "ratio ours/DiceBear PNG, --jobs $jobs" "$(ratio "${wall[png $jobs]}" "$db_wall")" \
        "$(ratio "${inner[png $jobs]}" "$db_inner")" "" ""
done
echo
if [ -n "$timer" ]; then
    echo "Peak resident memory, PNG       1,000 words  10,000 words  10,000/1,000"
    for jobs in 1 2; do
        printf '%-30s %12s %13s %13s\n' "--jobs $jobs" "$(mib "${peak[png $jobs]}")" \
            "$(mib "${big[$jobs]}")" "$(ratio "${big[$jobs]}" "${peak[png $jobs]}")"
    done
    echo "(10,000-word batches: ${wall[png 1 10000]} and ${wall[png 2 10000]} avatars/s" \
         "wall clock with --jobs 1 and 2)"
fi
echo
echo "load at end:$(uptime | sed 's/.*load average://')"
