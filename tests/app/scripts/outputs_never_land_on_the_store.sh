#!/bin/sh
# Every file the game writes (--trace, --record, --screenshot, a --screenshot-at frame) is
# refused, exit 1, before the start when it would land on the saved progress: the store, the
# files the store keeps beside it, the lock file or the script, however the path is spelt.
# The store is left byte for byte and opens again afterwards.
#
#   outputs_never_land_on_the_store.sh GAME
set -u
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
top=$(mktemp -d) || exit 1
trap 'rm -rf "$top"' EXIT
data=$top/data
"$game" --headless --frames 1 --weapon 2 --data-dir "$data" >/dev/null || exit 1
printf '0.1 press fire\n' > "$data/play.txt"
ln -s "$data" "$top/data-link"
ln -s "$data/prefs.sqlite3-wal" "$top/wal-link"   # points at nothing yet
ln -s "$data/prefs.sqlite3" "$top/shot-0003.png"   # the name frame 3 of shot.png is written to
before=$(cksum < "$data/prefs.sqlite3")

# Targets: the file, and how it is spelt.
targets="$data/prefs.sqlite3
$data/prefs.sqlite3-wal
$data/prefs.sqlite3-shm
$data/prefs.sqlite3-journal
$data/prefs.sqlite3-mj0A1B2C3D
$data/game.lock
$data/play.txt
$top/data-link/prefs.sqlite3-shm
$top/wal-link
$data/../data/prefs.sqlite3
relative:prefs.sqlite3-wal
relative:./game.lock"
failed=0
check() {  # what, then the arguments of the run
  what=$1
  shift
  out=$(cd "$data" && "$game" "$@" --data-dir "$data" 2>&1)
  status=$?
  if [ "$status" -ne 1 ] || ! printf '%s' "$out" | grep -q 'which writing it would destroy'; then
    echo "FAILED: $what: status $status: $out"
    failed=1
  fi
  if [ "$(cksum < "$data/prefs.sqlite3")" != "$before" ]; then
    echo "FAILED: $what: the store changed"
    failed=1
    before=$(cksum < "$data/prefs.sqlite3")
  fi
}
newline='
'
IFS=$newline
for target in $targets; do
  IFS=' '
  file=${target#relative:}
  check "--trace $file" --headless --frames 5 --trace "$file" --input "$data/play.txt"
  # A recorded play has no script of its own to keep.
  [ "$file" = "$data/play.txt" ] || check "--record $file" --record "$file"
  check "--screenshot $file" --screenshot "$file" --frames 2 --input "$data/play.txt"
done
check "--screenshot-at 3 of $top/shot.png" --screenshot "$top/shot.png" --screenshot-at 1,3
check "--record over the trace" --trace "$top/t.jsonl" --record "$top/./t.jsonl"
[ "$(cksum < "$data/prefs.sqlite3")" = "$before" ] || { echo "FAILED: the store changed"; exit 1; }
"$game" --headless --frames 1 --data-dir "$data" >/dev/null || { echo "FAILED: the store does not open"; exit 1; }
[ "$failed" -eq 0 ] || exit 1
echo "every target refused, the store kept"
