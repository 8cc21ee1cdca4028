#!/bin/sh
# A store on a full disk is refused naming the disk, never as "not a valid preferences store"
# (a player told that might delete it), and is left as it is: once there is room, it opens
# with its progress. Needs a small tmpfs of its own (root); skipped (77) where none can be made.
#
#   a_full_disk_is_named_as_the_disk.sh GAME STORE_TOOL
set -u
game=$1
store_tool=$2
top=$(mktemp -d) || exit 1
if ! mount -t tmpfs -o size=256k tmpfs "$top" 2>/dev/null; then
  rmdir "$top"
  echo "no small disk can be mounted here (it takes root): skipped"
  exit 77
fi
trap 'umount "$top"; rmdir "$top"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
"$game" --headless --frames 1 --weapon 3 --data-dir "$top/data" >/dev/null || fail "the first run"
before=$(cksum < "$top/data/prefs.sqlite3")
dd if=/dev/zero of="$top/filler" bs=4k 2>/dev/null
out=$("$game" --headless --frames 5 --data-dir "$top/data" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "status $status on a full disk: $out"
printf '%s' "$out" | grep -q "the disk it is on is full" || fail "the message does not name the disk: $out"
printf '%s' "$out" | grep -q "not a valid" && fail "the store is called invalid: $out"
[ "$(cksum < "$top/data/prefs.sqlite3")" = "$before" ] || fail "the store changed"
rm "$top/filler"
"$game" --headless --frames 1 --data-dir "$top/data" >/dev/null || fail "the store does not open once there is room"
[ "$("$store_tool" get "$top/data/prefs.sqlite3" select_Weapon)" = 3 ] || fail "the progress is not there"
echo "$out"
