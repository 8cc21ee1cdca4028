#!/bin/sh
# Makes the .deb of the build with cpack, checks its control fields and contents, unpacks it
# into a fresh folder with dpkg -x and checks that tree like an installed one. Where apt-get
# and its package lists are at hand it also simulates `apt install ./file.deb` on a system
# with nothing installed, which resolves every declared dependency down to libc6 against
# the archive and so catches a misspelt or missing package name.
#
#   packaging/check_deb.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/waveshooter-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check_deb: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" > "$work/cpack.log" || {
  cat "$work/cpack.log" >&2
  fail "cpack could not make the package"
}
set -- "$work"/pkg/waveshooter_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "cpack made no waveshooter_*.deb"
deb=$1
echo "check_deb: made $(basename "$deb") ($(wc -c < "$deb") bytes)"

dpkg-deb --info "$deb" > "$work/info" || fail "dpkg-deb cannot read $deb"
[ "$(dpkg-deb --field "$deb" Package)" = waveshooter ] || fail "the package is not called waveshooter"
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "the package is not in the games section"
depends=$(dpkg-deb --field "$deb" Depends)
echo "check_deb: Depends: $depends"
# What the executable links (found by dpkg-shlibdeps) and what it opens at run time; the
# Bullet and Recast package names carry their library's version.
for p in libc6 'libstdc++6' libsdl2-2.0-0 libepoxy0 libsqlite3-0 libstb0 'librecast[0-9]*' 'libbullet[0-9.]*' \
  fonts-dejavu-core libgl1 libegl1 libegl-mesa0 libgl1-mesa-dri; do
  echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$p" || fail "Depends lacks $p"
done

dpkg-deb --contents "$deb" | awk '{ print $NF }' > "$work/contents"
for f in ./usr/games/waveshooter ./usr/share/man/man6/waveshooter.6.gz ./usr/share/doc/waveshooter/copyright; do
  grep -qx "$f" "$work/contents" || fail "the package lacks $f"
done
grep -q '^\./usr/share/applications/.*\.desktop$' "$work/contents" || fail "the package has no desktop entry"
grep -q '^\./usr/share/metainfo/.*\.metainfo\.xml$' "$work/contents" || fail "the package has no metainfo"
if grep -v '^\./usr/\(games\|share\)/' "$work/contents" | grep -qvx '\./\|\./usr/'; then
  fail "the package puts files outside /usr/games and /usr/share: $(grep -v '^\./usr/\(games\|share\)/' "$work/contents" | tr '\n' ' ')"
fi
# Debian's checker, where it is installed: no error (its warnings are printed).
if command -v lintian > /dev/null; then
  lintian --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  ! grep -q '^E: ' "$work/lintian.log" || fail "lintian finds errors in the package"
fi

if command -v apt-get > /dev/null && [ -n "$(ls /var/lib/apt/lists/ 2> /dev/null | grep -v '^lock$\|^partial$\|^auxfiles$')" ]; then
  apt-get install --simulate --no-install-recommends -o Dir::State::status=/dev/null "$deb" \
    > "$work/apt.log" 2>&1 || {
    cat "$work/apt.log" >&2
    fail "apt cannot resolve the package's dependencies"
  }
  grep -q '^Inst waveshooter ' "$work/apt.log" || fail "apt would not install the package"
  echo "check_deb: on an empty system apt would install it with $(grep -c '^Inst ' "$work/apt.log") packages"
fi

mkdir "$work/root"
dpkg -x "$deb" "$work/root"
"$here/check_installed.sh" "$work/root/usr" "$work" games
