#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install into a temporary prefix: every file where a desktop looks
# for it, and each one valid by the desktop's own checkers.
# Usage: install_tree.sh <cmake> <build dir> <app id>
set -euo pipefail
cmake=$1
build=$2
id=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
cd "$prefix"

[[ -x bin/quiro-avatars ]] || fail "bin/quiro-avatars missing or not executable"
parts=$(find share/quiro-avatars/Faces -name '*.bmp' -type f | wc -l)
[[ $parts -eq 225 ]] || fail "$parts part files installed instead of 225"
for part in Face3 Oe9 Ch5 Souliers Souliers2 Rien; do
    [[ -s share/quiro-avatars/Faces/$part.bmp ]] || fail "part $part.bmp missing"
done
[[ -s share/quiro-avatars/QuiroAvatars.html ]] || fail "help page missing"
# Every picture the help page shows lies where the page looks for it, beside it.
pictures=$(grep -o 'src="[^"]*"' share/quiro-avatars/QuiroAvatars.html | sed 's/^src="//; s/"$//')
[[ -n "$pictures" ]] || fail "the help page shows no picture"
for picture in $pictures; do
    # A picture that moves is a GIF: the format of its first frame.
    format=$(identify -format '%m\n' "share/quiro-avatars/$picture" 2>/dev/null | head -n 1)
    [[ $format == PNG || $format == GIF ]] ||
        fail "help picture $picture missing or neither PNG nor GIF"
done

# Desktop entry and AppStream file, named after the program's id.
entry=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
[[ -f $entry ]] || fail "$entry missing"
[[ -f $metainfo ]] || fail "$metainfo missing"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $metainfo"
grep -qx "Icon=$id" "$entry" || fail "the entry does not name the icon $id"
grep -qx "Exec=quiro-avatars %f" "$entry" || fail "the entry does not start quiro-avatars with a file"
grep -qx "MimeType=application/x-quiro-design;" "$entry" || fail "the entry does not name the design type"
grep -q "<mediatype>application/x-quiro-design</mediatype>" "$metainfo" ||
    fail "the AppStream file does not provide the design type"
grep -qx "Categories=Graphics;2DGraphics;RasterGraphics;" "$entry" || fail "categories"
for key in Name GenericName Comment Keywords; do
    grep -q "^$key=" "$entry" || fail "no English $key"
    grep -q "^$key\[fr\]=" "$entry" || fail "no French $key"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream file does not point to the desktop entry"

# The icon at every size an icon theme looks for, each really that size.
for size in 16 22 24 32 48 64 128 256; do
    icon=share/icons/hicolor/${size}x${size}/apps/$id.png
    [[ -f $icon ]] || fail "$icon missing"
    [[ "$(identify -format '%wx%h %m' "$icon")" == "${size}x${size} PNG" ]] ||
        fail "$icon is $(identify -format '%wx%h %m' "$icon")"
done
# 16 and 22 px are drawn on their own pixel grid, not shrunk from the big
# drawing: their edges lie on pixel boundaries, so hardly a pixel is partly
# transparent (shrunk, about a fifth are), and they look unlike the 256 px
# icon scaled down to them.
for size in 16 22; do
    icon=share/icons/hicolor/${size}x${size}/apps/$id.png
    partial=$(convert "$icon" -alpha extract -fx 'u>0 && u<1' -format '%[fx:mean]' info:)
    awk -v p="$partial" 'BEGIN { exit !(p + 0 <= 0.05) }' ||
        fail "$icon has soft edges: $partial of its pixels partly transparent"
    convert share/icons/hicolor/256x256/apps/$id.png -resize "${size}x${size}" "$work/shrunk.png"
    distance=$(compare -metric RMSE "$icon" "$work/shrunk.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
    awk -v d="$distance" 'BEGIN { exit !(d + 0 >= 0.1) }' ||
        fail "$icon is the big drawing scaled down (distance $distance)"
done
svg=share/icons/hicolor/scalable/apps/$id.svg
grep -q '<svg' "$svg" || fail "$svg missing or not SVG"

# Manual pages, English and French, compressed and readable by man.
for page in share/man/man1/quiro-avatars.1.gz share/man/fr/man1/quiro-avatars.1.gz; do
    gzip -t "$page" || fail "$page is not gzip"
    zcat "$page" | grep -q '^\.TH QUIRO-AVATARS 1' || fail "$page has no title line"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "man warns about $page: $warnings"
done
[[ -s share/doc/quiro-avatars/copyright ]] || fail "copyright file missing"
gzip -t share/doc/quiro-avatars/changelog.gz || fail "changelog.gz missing"

# Nothing but these: no header, library or build file slipped into the install.
unexpected=$(find . -type f | grep -v -e '^\./bin/quiro-avatars$' -e '^\./share/quiro-avatars/' \
    -e '^\./share/applications/' -e '^\./share/metainfo/' -e '^\./share/icons/hicolor/' \
    -e "^\./share/mime/packages/$id\.xml\$" \
    -e '^\./share/man/' -e '^\./share/doc/quiro-avatars/' || true)
[[ -z "$unexpected" ]] || fail "unexpected files installed: $unexpected"
# Nothing absolute from the build: the program may not name the build tree.
! grep -q "$(realpath "$build")/run" bin/quiro-avatars || fail "the binary names the build folder"
files=$(find . -type f | wc -l)

# Design files are a type of their own, by name and by content, and the
# editor is the program that opens them, once the desktop's databases are
# brought up to date (the Debian package's triggers do that).
[[ -f share/mime/packages/$id.xml ]] || fail "no MIME type for the designs"
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"
printf '{\n    "current": {\n        "element": 0\n    },\n    "format": "quiro-design",\n    "version": 1\n}\n' \
    >"$work/Avatar.quiro"
cp "$work/Avatar.quiro" "$work/modele"
echo '{"format": "autre chose"}' >"$work/autre"
desktop() { # command...: as a desktop session without a desktop of its own sees it
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
        XDG_DATA_HOME="$work/no-user-data" XDG_DATA_DIRS="$prefix/share:/usr/share" "$@" 2>/dev/null
}
for file in Avatar.quiro modele; do
    type=$(desktop xdg-mime query filetype "$work/$file")
    [[ "$type" == application/x-quiro-design ]] || fail "$file is $type, not application/x-quiro-design"
done
type=$(desktop xdg-mime query filetype "$work/autre")
[[ "$type" != application/x-quiro-design ]] || fail "any JSON file is taken for a design"
handler=$(desktop xdg-mime query default application/x-quiro-design)
[[ "$handler" == "$id.desktop" ]] || fail "designs open with '$handler', not $id.desktop"
echo "PASS: $files files"
