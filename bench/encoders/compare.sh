#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares our encoders with ImageMagick's convert and with optipng on one
# cartoon-like 345 x 385 picture, then our PNG writer on real avatars at the
# four final sizes (opaque and transparent, with and without sign board text)
# and two flat pictures: one line per picture with our bytes against
# optipng -o2's on the same pixels, and our encodePng time (in-process) against
# the wall-clock time of "convert in.bmp out.png", then a summary: the largest
# ratios and our time on the 345 x 385 avatars; last, our DEFLATE encoder
# beside zlib's and libdeflate's levels on the rows of the opaque 345 x 385
# avatars (deflate_levels, built beside bench_encoders). Run by hand from the
# source folder, after building:
#   bench/encoders/compare.sh [path/to/bench_encoders] [work folder]
# Needs imagemagick and optipng; the avatars need the part files of the
# build's run/Faces. libdeflate's rows need libdeflate-dev at build time.
set -eu

BENCH=${1:-build/bench/encoders/bench_encoders}
# deflate_levels is built beside bench_encoders; found before leaving this folder.
LEVELS="$(cd "$(dirname "$BENCH")" && pwd)/deflate_levels"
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
echo "ours / optipng = $(awk "BEGIN { printf \"%.3f\", $ours / $opt }") (target <= 1.0)"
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
echo "== PNG of real avatars (ms: medians of 15 runs taken in turns)"
mkdir -p avatars/optipng
{
printf '%-28s %-8s %6s %5s %8s %8s %6s %8s %8s %6s %s\n' picture size colours alpha \
    ours optipng ratio ours_ms conv_ms ratio pixels
while IFS="$(printf '\t')" read -r name size colours alpha bytes ms conv; do
    optipng -quiet -o2 -clobber -out "avatars/optipng/$name.png" "avatars/$name.bmp"
    opt=$(stat -c %s "avatars/optipng/$name.png")
    # Our PNG must hold the BMP's pixels; a transparent picture's BMP was
    # made from our PNG, so there is nothing to check for it here.
    same=-
    if [ "$alpha" = no ]; then
        ae=$(compare -metric AE "avatars/$name.bmp" "avatars/$name.png" null: 2>&1 || true)
        if [ "$ae" = 0 ]; then same=same; else same="DIFFER($ae)"; fi
    fi
    printf '%-28s %-8s %6s %5s %8s %8s %6s %8s %8s %6s %s\n' "$name" "$size" "$colours" "$alpha" \
        "$bytes" "$opt" "$(awk "BEGIN { printf \"%.3f\", $bytes / $opt }")" \
        "$ms" "$conv" "$(awk "BEGIN { printf \"%.2f\", $ms / $conv }")" "$same"
done < avatars/pngs.tsv
} > avatars/table.txt
cat avatars/table.txt
awk 'NR > 1 {
        n++; if ($7 > maxb) { maxb = $7; maxbName = $1 }
        if ($10 > maxt) { maxt = $10; maxtName = $1 }
        if ($7 <= 1.0) okb++; if ($10 <= 0.5) okt++
        if ($2 == "345x385" && $1 !~ /^aplat/) { big++; if ($8 > bigMax) bigMax = $8; bigSum += $8 }
        if ($1 == "defaut_texte_345x385") textMs = $8
     }
     END {
        printf "%d pictures: bytes/optipng <= 1.0 for %d, largest %.3f (%s)\n", n, okb, maxb, maxbName
        printf "time/convert <= 0.5 for %d, largest %.2f (%s)\n", okt, maxt, maxtName
        printf "our PNG of the 345x385 avatar with sign text: %.2f ms; ", textMs
        printf "345x385 avatars: mean %.2f ms, slowest %.2f ms\n", bigSum / big, bigMax
     }' avatars/table.txt

echo
echo "== DEFLATE alone on the rows of the opaque 345x385 avatars, against zlib and libdeflate"
set --
for name in defaut defaut_texte autre autre_texte; do
    set -- "$@" "avatars/${name}_345x385.bmp" "avatars/optipng/${name}_345x385.png"
done
"$LEVELS" "$@"

echo
echo "files in $WORK"
