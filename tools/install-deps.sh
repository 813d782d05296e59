#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the editor needs to build, run and test,
# only those that are missing. Needs root (or sudo) when something is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config python3 python3-pil
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6 libgl-dev qt6-translations-l10n
    libjpeg62-turbo-dev libgif-dev zlib1g-dev libimagequant-dev libxxhash-dev
    libwebp-dev libavif-dev webp libavif-bin librsvg2-bin
    fonts-liberation2 fonts-comic-neue
    xvfb xauth openbox xdotool xclip x11-utils imagemagick optipng
    libbenchmark-dev clang clang-format libclang-rt-14-dev llvm-14
    dpkg-dev file lintian desktop-file-utils appstream man-db
    shared-mime-info xdg-utils libfile-mimeinfo-perl
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installation des paquets manquants : ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
