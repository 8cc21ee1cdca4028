#!/usr/bin/env bash
# Lets the bot play every level with every weapon on seeds 1 and 2 (8 x 11 x 2 = 176 headless
# runs, at most 4 at once) and prints a table of the outcomes: C cleared, F failed, R still
# running when the frames ran out, X the run itself failed. Each run keeps its progress in a
# folder of its own, so that the runs do not share a store.
#
#   scripts/bot_table.sh [game binary] [frames]
#
# The binary defaults to build/default/app/waveshooter, the frames to 40000. Set JOBS to run
# fewer or more at once, SEEDS to play other seeds (default "1 2"; each cell then holds one
# letter per seed).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$here/build/default/app/waveshooter}"
frames="${2:-40000}"
jobs="${JOBS:-4}"
read -r -a seeds <<<"${SEEDS:-1 2}"
[[ -x "$game" ]] || { echo "bot_table: no game binary at $game" >&2; exit 2; }

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# One run: its outcome letter and game time, in a file named after its level, weapon and seed.
run_one() {
  local game="$1" frames="$2" out="$3" level="$4" weapon="$5" seed="$6"
  local data line letter
  data="$(mktemp -d)"
  if line="$("$game" --headless --autoplay --frames "$frames" --level "$level" --weapon "$weapon" --seed "$seed" \
        --mute --data-dir "$data" 2>/dev/null | grep '^autoplay:')"; then
    case "$line" in
      *"(cleared)"*) letter=C ;;
      *"(failed)"*) letter=F ;;
      *"still running"*) letter=R ;;
      *) letter=X ;;
    esac
  else
    letter=X
  fi
  rm -rf "$data"
  local seconds
  seconds="$(sed -n 's/.* after \([0-9.]*\) s of game time/\1/p' <<<"$line")"
  echo "$letter ${seconds:-0}" >"$out/$level-$weapon-$seed"
}
export -f run_one

for level in 0 1 2 3 4 5 6 7; do
  for weapon in 0 1 2 3 4 5 6 7 8 9 10; do
    for seed in "${seeds[@]}"; do echo "$level $weapon $seed"; done
  done
done | xargs -P "$jobs" -n 3 bash -c 'run_one "$0" "$1" "$2" "$3" "$4" "$5"' "$game" "$frames" "$out"

# Rows are levels; each weapon's column holds one letter per seed, in the order given.
runs_per_level=$((11 * ${#seeds[@]}))
width=$((${#seeds[@]} > 3 ? ${#seeds[@]} : 3))
printf 'level '
for weapon in 0 1 2 3 4 5 6 7 8 9 10; do printf " w%-${width}s" "$weapon"; done
printf '  cleared  mean s\n'
total=0
for level in 0 1 2 3 4 5 6 7; do
  printf '%-5s ' "$level"
  cleared=0
  sum=0
  for weapon in 0 1 2 3 4 5 6 7 8 9 10; do
    cell=""
    for seed in "${seeds[@]}"; do
      read -r letter seconds <"$out/$level-$weapon-$seed"
      cell+="$letter"
      if [[ "$letter" == C ]]; then
        cleared=$((cleared + 1))
        sum="$(awk -v a="$sum" -v b="$seconds" 'BEGIN { print a + b }')"
      fi
    done
    printf " %-$((width + 1))s" "$cell"
  done
  total=$((total + cleared))
  printf '  %2d/%d   %s\n' "$cleared" "$runs_per_level" "$(awk -v s="$sum" -v n="$cleared" 'BEGIN { if (n) printf "%.0f", s / n; else print "-" }')"
done
echo "cleared $total of $((8 * runs_per_level)) (C cleared, F failed, R still running, X the run failed; seeds ${seeds[*]})"
