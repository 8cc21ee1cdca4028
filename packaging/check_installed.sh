#!/bin/sh
# Checks a tree the game was installed into: every file in its place, the desktop entry and
# the metainfo valid and naming each other and the icons, the manual page listing exactly
# the options of --help, and the installed game running from there (headless, and an
# offscreen frame, which needs the font). The executable is in PREFIX/bin, or in the folder
# named by the third argument (the .deb's is games, as Debian keeps its games).
#
#   packaging/check_installed.sh PREFIX WORK_DIR [bin|games]
set -eu
prefix=$1
work=$2
bindir=${3:-bin}
fail() {
  echo "check_installed: $*" >&2
  exit 1
}

game=$prefix/$bindir/waveshooter
[ -x "$game" ] || fail "no executable at $game"

set -- "$prefix"/share/applications/*.desktop
[ $# -eq 1 ] && [ -f "$1" ] || fail "want exactly one desktop entry in $prefix/share/applications"
desktop=$1
id=$(basename "$desktop" .desktop)
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo at $metainfo"

# Both validators must be silent: a warning or a hint fails too.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli refuses $metainfo"
grep -qx "Exec=waveshooter" "$desktop" || fail "$desktop does not start waveshooter"
grep -qx "Icon=$id" "$desktop" || fail "$desktop does not name the icon $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "$metainfo does not launch $id.desktop"
grep -q "<binary>waveshooter</binary>" "$metainfo" || fail "$metainfo does not provide the binary"

# PNG: the signature, then the IHDR chunk's width and height (big-endian) at bytes 16..23.
for size in 48 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no icon at $png"
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$dims" = "${size}x${size}" ] || fail "$png is $dims, not ${size}x${size}"
done
svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" || fail "no scalable icon at $svg"

man_page=$prefix/share/man/man6/waveshooter.6.gz
[ -f "$man_page" ] || fail "no manual page at $man_page"
gzip -t "$man_page" || fail "$man_page is not gzipped"
"$game" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u > "$work/help-options"
gzip -dc "$man_page" | sed 's/\\-/-/g' | grep -oE -- '--[a-z][a-z-]*' | sort -u > "$work/man-options"
diff "$work/help-options" "$work/man-options" >&2 ||
  fail "the manual page and --help name different options (< only in --help, > only in the page)"
if command -v man > /dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man_page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "the manual page does not format cleanly: $warnings"
fi

# The package's documents: the copyright, Debian's changelog (gzipped) and a README.
doc=$prefix/share/doc/waveshooter
for f in copyright README changelog.gz; do
  [ -s "$doc/$f" ] || fail "no $f in $doc"
done
gzip -dc "$doc/changelog.gz" | head -1 | grep -q "^waveshooter ($("$game" --version | awk '{ print $2 }')) " ||
  fail "the changelog's first entry is not this version's"

"$game" --headless --frames 30 --data-dir "$work/data" || fail "the installed game failed a headless run"
[ -f "$work/data/prefs.sqlite3" ] || fail "the installed game kept no progress in $work/data"
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --screenshot "$work/shot.png" --frames 3 --size 320x180 \
  --data-dir "$work/data" || fail "the installed game could not render a frame"
[ "$(wc -c < "$work/shot.png")" -gt 2000 ] || fail "the installed game's frame is empty"
echo "check_installed: $prefix is complete and the game runs from it"
