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
# The shop, eight steps along to the first launcher.
{
  printf '0.5 press shop\n0.55 release shop\n'
  for i in 0 1 2 3 4 5 6 7; do printf '%s press right\n%s release right\n' "1.$i" "1.${i}5"; done
} >"$work/shop.txt"

jobs="$work/jobs"
: >"$jobs"
# One line a picture: name;options;events (the size options are added for each size). With
# events, a first run of the same play writes its trace, and the picture is the frame OFFSET
# after the first line of the trace that matches PATTERN ("PATTERN@OFFSET", the first pattern
# that the play has of several separated by "|"). The desktop's one-time hint is left seen
# before every picture, so that the pictures show the game as it is played.
add() { printf '%s;%s;%s\n' "$1" "$2" "${3:-}" >>"$jobs"; }

level_names=(farm quarry railyard village factory frozen docks canyon)
for level in 0 1 2 3 4 5 6 7; do
  name="level$level-${level_names[$level]}"
  add "$name-start" "--level $level --weapon 0 --frames 45"
  # The bot walks toward the creatures and fights: a frame just before its first kill.
  add "$name-fight" "--level $level --weapon 3 --autoplay --frames 20000" '"clip":"hurt"@-8|"event":"creature_killed"@-12'
done
for class in "sniper 2" "bolt 6" "rocket 9"; do
  set -- $class
  add "weapon-$1-hip" "--level 0 --weapon $2 --frames 60"
  add "weapon-$1-aim" "--level 0 --weapon $2 --frames 90 --input $work/aim.txt"
done
# Standing still on level 0: the first creature strikes after about seven seconds.
add "hurt-edge" "--level 0 --weapon 0 --frames 1200" '"clip":"hurt"@2'
add "kill-marker" "--level 1 --weapon 1 --autoplay --frames 20000" '"event":"creature_killed"@2'
# The twin launcher's third blast on the farm, close in front: its white-hot core, then its
# smoke rising over the scorch it left.
add "rocket-blast" "--level 0 --weapon 9 --autoplay --frames 290"
add "rocket-smoke" "--level 0 --weapon 9 --autoplay --frames 330"
add "shop-launcher" "--ads never --frames 240 --input $work/shop.txt"
add "result-failed" "--level 0 --weapon 0 --frames 1500"
add "result-cleared" "--level 0 --weapon 4 --autoplay --frames 40000"

run_one() {
  local game="$1" out="$2" work="$3" size_tag="$4" size="$5" size_opts="$6" name="$7" opts="$8" event="$9"
  local file="$out/$name-$size_tag.jpg"
  local data
  data="$(mktemp -d -p "$work")"
  local -a common=(--mute --seed 1 --size "$size")
  # shellcheck disable=SC2206
  common+=($size_opts)
  # shellcheck disable=SC2206
  local -a play=($opts)
  local frames=0
  for ((i = 0; i < ${#play[@]}; i++)); do [[ "${play[$i]}" == --frames ]] && frames="${play[$((i + 1))]}"; done
  if [[ -n "$event" ]]; then
    "$game" "${common[@]}" --data-dir "$data/first" --screenshot "$data/none.png" --screenshot-at "$frames" \
      --trace "$data/trace.jsonl" "${play[@]}" >"$data/log" 2>&1 || true
    local frame="" choice
    IFS='|' read -r -a choices <<<"$event"
    for choice in "${choices[@]}"; do
      frame="$(grep -m1 -F "${choice%@*}" "$data/trace.jsonl" | sed 's/^{"frame":\([0-9]*\).*/\1/' || true)"
      if [[ -n "$frame" ]]; then
        play+=(--screenshot-at "$((frame + ${choice##*@}))")
        break
      fi
    done
    if [[ -z "$frame" ]]; then
      echo "gallery: $name at $size: none of $event in the play" >&2
      return 1
    fi
  fi
  # Two frames leave the desktop's one-time hint seen in the store, and nothing else.
  "$game" --headless --frames 2 --level 0 --mute --data-dir "$data/shot" >/dev/null 2>&1
  if ! "$game" "${common[@]}" --data-dir "$data/shot" --screenshot "$work/$name-$size_tag.jpg" "${play[@]}" \
      >"$data/log" 2>&1; then
    echo "gallery: $name at $size failed:" >&2
    cat "$data/log" >&2
    return 1
  fi
  # A run that writes named frames numbers its file; the gallery keeps one picture a subject.
  local written
  written="$(ls "$work/$name-$size_tag"*.jpg | head -1)"
  mv "$written" "$file"
}
export -f run_one

while IFS=';' read -r name opts event; do
  for s in "${sizes[@]}"; do
    IFS='|' read -r tag size size_opts <<<"$s"
    printf '%s\0%s\0%s\0%s\0%s\0%s\0%s\0%s\0%s\0' "$game" "$out" "$work" "$tag" "$size" "$size_opts" "$name" "$opts" "$event"
  done
done <"$jobs" | xargs -0 -n 9 -P "$(nproc)" bash -c 'run_one "$@"' _

# The page: one section a subject, the sizes side by side.
{
  echo "# Gallery"
  echo
  echo "Drawn by \`scripts/gallery.sh\` from seeded offscreen runs, at the high graphics quality:"
  echo "2400x1080 with 4 % of the width kept clear for a notch, 1280x720, 1024x768 and a"
  echo "1080x1920 portrait window."
  echo
  for f in "$out"/*-1280x720.jpg; do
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
