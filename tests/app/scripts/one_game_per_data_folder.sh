#!/bin/sh
# One game per data folder: while a game runs on it, a second one is refused with a clear
# message and exit 1, before it reads or writes the store; a game killed with SIGKILL leaves
# no lock behind, so the next start plays.
#
#   one_game_per_data_folder.sh GAME STORE_TOOL
set -u
game=$1
store_tool=$2
top=$(mktemp -d) || exit 1
holder=
trap '[ -n "$holder" ] && kill -9 "$holder" 2>/dev/null; rm -rf "$top"' EXIT
data=$top/data
fail() { echo "FAILED: $*"; exit 1; }

"$game" --headless --frames 1 --weapon 2 --data-dir "$data" >/dev/null || fail "the first run"
# The first game plays on (far longer than this check takes) and holds the folder.
# Its trace, written once it runs, says that it holds the lock (which it takes first).
"$game" --headless --frames 100000000 --mute --trace "$top/holder.jsonl" --data-dir "$data" >/dev/null 2>&1 &
holder=$!
tries=0
until [ -s "$top/holder.jsonl" ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 3000 ] || fail "the first game never started"
  kill -0 "$holder" 2>/dev/null || fail "the first game stopped"
  sleep 0.01
done
for args in "--headless --frames 5 --weapon 7" "--soak 1 --frames 5" "--headless --frames 5 --trace $top/t.jsonl"; do
  # shellcheck disable=SC2086  # the arguments are words
  out=$("$game" $args --data-dir "$data" 2>&1)
  status=$?
  [ "$status" -eq 1 ] || fail "a second game ($args) ran: status $status: $out"
  printf '%s' "$out" | grep -q "another game is already running on the data folder '$data'" ||
    fail "the refusal does not say why: $out"
done
[ ! -e "$top/t.jsonl" ] || fail "the refused game wrote its trace"
[ "$("$store_tool" get "$data/prefs.sqlite3" select_Weapon)" = 2 ] || fail "the refused game changed the store"
kill -9 "$holder"
wait "$holder" 2>/dev/null
holder=
"$game" --headless --frames 5 --weapon 4 --data-dir "$data" >/dev/null || fail "a killed holder's lock blocked the next start"
[ "$("$store_tool" get "$data/prefs.sqlite3" select_Weapon)" = 4 ] || fail "the next start did not save"
echo "the second game was refused; the killed holder left no lock"
