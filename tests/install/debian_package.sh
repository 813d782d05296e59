#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package built by cpack: its name, its dependencies (computed from
# the binary, plus the fonts), its files, and lintian's verdict (no error, no
# warning). The unpacked package runs from wherever it is unpacked.
# Usage: debian_package.sh <cpack> <build dir> <version>
set -euo pipefail
cpack=$1
build=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$work/quiro-avatars_${version}_$(dpkg --print-architecture).deb
[[ -f "$deb" ]] || fail "no $(basename "$deb"); cpack made: $(ls "$work"/*.deb 2>/dev/null)"

field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == quiro-avatars ]] || fail "package name $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "version $(field Version)"
[[ "$(field Section)" == graphics ]] || fail "section $(field Section)"
depends=$(field Depends)
echo "Depends: $depends"
# From the binary (dpkg-shlibdeps), with versions; and what it cannot see.
for package in 'libqt6core6 (>= ' 'libqt6gui6 (>= ' 'libqt6widgets6 (>= ' 'libc6 (>= ' \
    'libimagequant0' 'libjpeg62-turbo' 'libgif7' 'zlib1g' \
    fonts-liberation2 fonts-comic-neue qt6-qpa-plugins; do
    [[ "$depends" == *"$package"* ]] || fail "Depends lacks $package"
done

dpkg-deb --contents "$deb" | awk '{ print $NF }' >"$work/contents"
for path in ./usr/bin/quiro-avatars ./usr/share/quiro-avatars/QuiroAvatars.html \
    ./usr/share/quiro-avatars/aide/couleurs-cheveux.png \
    ./usr/share/quiro-avatars/Faces/Face3.bmp ./usr/share/applications/net.example.QuiroAvatars.desktop \
    ./usr/share/metainfo/net.example.QuiroAvatars.metainfo.xml \
    ./usr/share/mime/packages/net.example.QuiroAvatars.xml \
    ./usr/share/icons/hicolor/48x48/apps/net.example.QuiroAvatars.png \
    ./usr/share/man/man1/quiro-avatars.1.gz ./usr/share/doc/quiro-avatars/copyright \
    ./usr/share/doc/quiro-avatars/changelog.gz; do
    grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
[[ $(grep -c '^\./usr/share/quiro-avatars/Faces/.*\.bmp$' "$work/contents") -eq 225 ]] ||
    fail "the package does not hold the 225 part files"

# Unpacked anywhere, the stripped program finds nothing missing to answer.
dpkg-deb -x "$deb" "$work/root"
file "$work/root/usr/bin/quiro-avatars" | grep -q ', stripped' || fail "the binary is not stripped"
[[ "$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$work/root/usr/bin/quiro-avatars" --version |
    head -1)" == "quiro-avatars $version" ]] || fail "the packaged program does not answer --version"

status=0
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian" || true
[[ $status -eq 0 ]] || fail "lintian found errors or warnings (status $status)"
# Built with Debian's hardening flags: lintian finds none missing.
! grep -q 'hardening-' "$work/lintian" || fail "lintian misses hardening flags"
echo "PASS"
