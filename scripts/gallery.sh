#!/usr/bin/env bash
# Draws the game's gallery: every level at the start and in a fight, each weapon class from the
# hip and aiming, the hit marker, the hurt edge, a rocket's blast and both result screens, at
# 2400x1080 (a phone, with its notch kept clear), 1280x720, 1024x768 and a portrait window.
# Writes docs/gallery/*.jpg and docs/gallery.md. Needs the default build:
#
#   scripts/gallery.sh [build/default/app/waveshooter]
#
# Every picture is a seeded offscreen run, so the same code draws the same gallery.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$here/build/default/app/waveshooter}"
out="$here/docs/gallery"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[[ -x "$game" ]] || { echo "gallery: build the game first ($game not found)" >&2; exit 1; }
mkdir -p "$out"
rm -f "$out"/*.jpg

# size tag, --size, extra options for that screen
sizes=(
  "2400x1080|2400x1080|--safe-area 4"
  "1280x720|1280x720|"
  "1024x768|1024x768|"
  "portrait|1080x1920|"
)

# Scripts for the scripted pictures. Time in seconds, then the action.
printf '0.5 press zoom\n0.6 release zoom\n' >"$work/aim.txt"

jobs="$work/jobs"
: >"$jobs"
# One line a picture: name|options (the size options are added for each size).
add() { printf '%s|%s\n' "$1" "$2" >>"$jobs"; }

level_names=(farm quarry railyard village factory frozen docks canyon)
for level in 0 1 2 3 4 5 6 7; do
  name="level$level-${level_names[$level]}"
  add "$name-start" "--level $level --weapon 0 --frames 45"
  # The bot walks toward the creatures and fights: a frame in the thick of it.
  add "$name-fight" "--level $level --weapon 3 --autoplay --frames 1500 --screenshot-at 1500"
done
for class in "sniper 2" "bolt 6" "rocket 9"; do
  set -- $class
  add "weapon-$1-hip" "--level 0 --weapon $2 --frames 60"
  add "weapon-$1-aim" "--level 0 --weapon $2 --frames 90 --input $work/aim.txt"
done
# Standing still on level 0: the first creature strikes after about seven seconds.
add "hurt-edge" "--level 0 --weapon 0 --frames 900 --screenshot-at 420,480,540,600,660,720"
add "hit-markers" "--level 1 --weapon 1 --autoplay --frames 1800 --screenshot-at 600,900,1200,1500,1800"
add "rocket-blast" "--level 2 --weapon 8 --autoplay --frames 1800 --screenshot-at 700,900,1100,1300,1500"
add "result-failed" "--level 6 --weapon 0 --frames 3600"
add "result-cleared" "--level 0 --weapon 4 --autoplay --frames 40000"

run_one() {
  local game="$1" out="$2" work="$3" size_tag="$4" size="$5" size_opts="$6" name="$7" opts="$8"
  local file="$out/$name-$size_tag.jpg"
  local data
  data="$(mktemp -d -p "$work")"
  # shellcheck disable=SC2086
  if ! "$game" --mute --seed 1 --data-dir "$data" --size "$size" $size_opts --screenshot "$file" $opts \
      >"$data/log" 2>&1; then
    echo "gallery: $name at $size failed:" >&2
    cat "$data/log" >&2
    return 1
  fi
}
export -f run_one

while IFS='|' read -r name opts; do
  for s in "${sizes[@]}"; do
    IFS='|' read -r tag size size_opts <<<"$s"
    printf '%s\0%s\0%s\0%s\0%s\0%s\0%s\0%s\0' "$game" "$out" "$work" "$tag" "$size" "$size_opts" "$name" "$opts"
  done
done <"$jobs" | xargs -0 -n 8 -P "$(nproc)" bash -c 'run_one "$@"' _

# The page: one section a subject, the sizes side by side.
{
  echo "# Gallery"
  echo
  echo "Drawn by \`scripts/gallery.sh\` from seeded offscreen runs, at the high graphics quality:"
  echo "2400x1080 with 4 % of the width kept clear for a notch, 1280x720, 1024x768 and a"
  echo "1080x1920 portrait window."
  echo
  for f in "$out"/*-1280x720.jpg "$out"/*-1280x720-*.jpg; do
    [[ -e "$f" ]] || continue
    base="$(basename "$f" .jpg)"
    subject="${base/-1280x720/}"
    echo "## $subject"
    echo
    echo "| 2400x1080 | 1280x720 | 1024x768 | portrait |"
    echo "|---|---|---|---|"
    row="|"
    for tag in 2400x1080 1280x720 1024x768 portrait; do
      pic="${base/1280x720/$tag}.jpg"
      if [[ -e "$out/$pic" ]]; then row="$row ![$subject, $tag](gallery/$pic) |"; else row="$row |"; fi
    done
    echo "$row"
    echo
  done
} >"$here/docs/gallery.md"
echo "gallery: $(ls "$out"/*.jpg | wc -l) pictures, $(du -sh "$out" | cut -f1), docs/gallery.md"
