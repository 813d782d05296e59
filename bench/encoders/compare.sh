#!/bin/sh
# Compares our encoders with ImageMagick's convert and with optipng on one
# cartoon-like 345 x 385 picture. Run by hand:
#   bench/encoders/compare.sh [path/to/bench_encoders] [work folder]
# Needs imagemagick and optipng.
set -eu

BENCH=${1:-build/bench/encoders/bench_encoders}
WORK=${2:-$(mktemp -d)}
RUNS=15
mkdir -p "$WORK"

"$BENCH" "$WORK"
cd "$WORK"

# Median wall time of a command over $RUNS runs, in milliseconds. For convert
# this includes starting the process and reading in.bmp.
median_ms() {
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    i=0
    while [ $i -lt $RUNS ]; do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        echo $(( (end - start) / 1000 ))
        i=$((i + 1))
    done | sort -n | sed -n "$(( (RUNS + 1) / 2 ))p" | awk '{ printf "%.2f", $1 / 1000 }'
}

psnr() {
    # compare prints its metric on stderr and exits 1 when the pictures differ.
    compare -metric PSNR in.bmp "$1" null: 2>&1 || true
}

echo
echo "convert start-up and reading in.bmp alone: $(median_ms convert in.bmp null:) ms"
echo
echo "== GIF (more than 256 colours, so quantized)"
echo "convert gif encode $(median_ms convert in.bmp im.gif) ms"
echo "PSNR ours.gif: $(psnr ours.gif) dB   $(stat -c %s ours.gif) bytes"
echo "PSNR im.gif:   $(psnr im.gif) dB   $(stat -c %s im.gif) bytes"

echo
echo "== PNG (lossless)"
echo "convert png encode $(median_ms convert in.bmp im.png) ms"
echo "optipng -o2 encode $(median_ms optipng -quiet -o2 -clobber -out opt.png in.bmp) ms"
ours=$(stat -c %s ours.png)
opt=$(stat -c %s opt.png)
echo "ours.png $ours bytes, optipng -o2 $opt bytes, convert $(stat -c %s im.png) bytes"
echo "ours / optipng = $(awk "BEGIN { printf \"%.3f\", $ours / $opt }") (target <= 1.05)"
echo "PSNR ours.png: $(psnr ours.png) (inf = identical)"

echo
echo "== JPEG"
echo "convert jpg encode $(median_ms convert in.bmp im.jpg) ms"
identify -verbose ours.jpg | grep -E "sampling-factor|Quality"
echo "PSNR ours.jpg: $(psnr ours.jpg) dB   $(stat -c %s ours.jpg) bytes"
echo "PSNR im.jpg:   $(psnr im.jpg) dB   $(stat -c %s im.jpg) bytes ($(identify -format '%[jpeg:sampling-factor] q%Q' im.jpg))"

echo
echo "== BMP"
echo "convert bmp encode $(median_ms convert in.bmp im.bmp) ms"
echo "PSNR ours.bmp: $(psnr ours.bmp) (inf = identical)"
echo
echo "files in $WORK"
