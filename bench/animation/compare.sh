#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Animated GIFs measured by hand (not part of the tests), for "cligne,salue"
# at 115 x 128 (--size 4) and 345 x 385 (--size 1):
#  1. bytes and the whole process's time (median of 5), and whether the file
#     fits a forum's usual 50 KB;
#  2. gifsicle -O3 run on our file: its size, and ours / its;
#  3. colour quality: each frame's PSNR against its true-colour picture (the
#     frames of the lossless APNG of the same animation), ours against
#     ImageMagick's convert making a GIF from those same frames; the lowest
#     frame of each.
# Usage: bench/animation/compare.sh [build dir, default: build/]
# Needs gifsicle, ImageMagick and python3-pil (apt-get install gifsicle).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
run=$build/run
prog=$run/quiro-avatars
[[ -x "$prog" ]] || { echo "no $prog: build the program first" >&2; exit 1; }
command -v gifsicle >/dev/null || { echo "needs gifsicle (apt-get install gifsicle)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quiro-animation.XXXXXX")
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }
median5() {
    local times=() start end
    for _ in 1 2 3 4 5; do
        start=$(now_ns)
        "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
        end=$(now_ns)
        times+=($(((end - start) / 1000000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

for size in 4 1; do
    gif=$work/ours$size.gif
    ms=$(median5 env -C "$run" "$prog" --animation cligne,salue --size "$size" --output "$gif")
    bytes=$(stat -c %s "$gif")
    gifsicle -O3 "$gif" -o "$work/o3-$size.gif"
    o3=$(stat -c %s "$work/o3-$size.gif")
    fits=$([[ $bytes -le 51200 ]] && echo "fits 50 KB" || echo "over 50 KB")
    echo "cligne,salue, --size $size ($(identify -format '%wx%h\n' "$gif" | head -n 1), $(identify "$gif" | wc -l) frames):"
    echo "   ours: $bytes bytes in $ms ms (whole process); $fits"
    echo "   gifsicle -O3 of it: $o3 bytes; ours / gifsicle: $(awk -v a="$bytes" -v b="$o3" 'BEGIN { printf "%.3f", a / b }')"
    # The true-colour frames, from the lossless APNG of the same animation.
    env -C "$run" "$prog" --animation cligne,salue --size "$size" --output "$work/truth$size.png"
    /usr/bin/python3 - "$work" "$size" <<'PY'
import sys
from PIL import Image
work, size = sys.argv[1], sys.argv[2]
im = Image.open(f"{work}/truth{size}.png")
for i in range(im.n_frames):
    im.seek(i)
    im.convert("RGB").save(f"{work}/t{size}-{i:03d}.png")
im = Image.open(f"{work}/ours{size}.gif")
for i in range(im.n_frames):
    im.seek(i)
    im.convert("RGB").save(f"{work}/g{size}-{i:03d}.png")
PY
    convert -delay 8 -loop 0 "$work"/t"$size"-*.png "$work/magick$size.gif"
    convert "$work/magick$size.gif" -coalesce "$work/m$size-%03d.png"
    lowest() {
        local prefix=$1 worst=999 psnr
        for truth in "$work"/t"$size"-*.png; do
            frame=${truth##*-}
            psnr=$(compare -metric PSNR "$truth" "$work/$prefix$size-$frame" null: 2>&1 || true)
            [[ $psnr == inf* ]] && psnr=99
            worst=$(awk -v a="$worst" -v b="${psnr%% *}" 'BEGIN { print (b < a ? b : a) }')
        done
        echo "$worst"
    }
    echo "   lowest frame PSNR: ours $(lowest g) dB, ImageMagick's convert $(lowest m) dB" \
         "(its GIF: $(stat -c %s "$work/magick$size.gif") bytes)"
done
