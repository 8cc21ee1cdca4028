#!/usr/bin/env bash
# Draws the game's gallery: every level at the start and in a fight, each weapon class from the
# hip and aiming, the hit marker, the hurt edge, a rocket's blast and both result screens, at
# 2400x1080 (a phone, with its notch kept clear), 1280x720, 1024x768 and a portrait window.
# Writes docs/gallery/*.jpg and docs/gallery.md. Then the README's own pictures, docs/*.jpg:
# single frames, and the frames side by side where the README shows several in one picture
# (ImageMagick's montage), each a JPEG of at most 200 KB. Needs the default build:
#
#   scripts/gallery.sh [build/default/app/waveshooter]
#
# GALLERY_PARTS="readme" (or "gallery") draws one of the two only. Every picture is a seeded
# offscreen run, so the same code draws the same pictures.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$here/build/default/app/waveshooter}"
out="$here/docs/gallery"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[[ -x "$game" ]] || { echo "gallery: build the game first ($game not found)" >&2; exit 1; }
read -r -a parts <<<"${GALLERY_PARTS:-gallery readme}"
wants() { [[ " ${parts[*]} " == *" $1 "* ]]; }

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

# One picture: NAME-SIZE_TAG.EXT in OUT. With FRESH "fresh" the store is new (the desktop's
# one-time hint shows).
run_one() {
  local game="$1" out="$2" work="$3" size_tag="$4" size="$5" size_opts="$6" name="$7" opts="$8" event="$9"
  local ext="${10:-jpg}" fresh="${11:-}"
  local file="$out/$name-$size_tag.$ext"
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
  [[ "$fresh" == fresh ]] || "$game" --headless --frames 2 --level 0 --mute --data-dir "$data/shot" >/dev/null 2>&1
  if ! "$game" "${common[@]}" --data-dir "$data/shot" --screenshot "$work/$name-$size_tag.$ext" "${play[@]}" \
      >"$data/log" 2>&1; then
    echo "gallery: $name at $size failed:" >&2
    cat "$data/log" >&2
    return 1
  fi
  # A run that writes named frames numbers its file; the gallery keeps one picture a subject.
  local written
  written="$(ls "$work/$name-$size_tag"*."$ext" | head -1)"
  mv "$written" "$file"
}
export -f run_one

if wants gallery; then
mkdir -p "$out"
rm -f "$out"/*.jpg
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
fi

# The README's pictures. One line a frame: name;size;options;events, as above (one size each);
# then each README picture from its frames.
if wants readme; then
command -v montage >/dev/null || { echo "gallery: the README's pictures need ImageMagick (montage, convert)" >&2; exit 1; }
frames="$work/readme"
mkdir -p "$frames"
# A press and its release make a tap.
tap() { local at="$1" what="$2"; printf '%s press %s\n%s release %s\n' "$at" "$what" "$(echo "$at + 0.1" | bc)" "$what"; }
tap 0.5 reload >"$work/reload.txt"
tap 0.5 knife >"$work/knife.txt"
tap 0.5 pause >"$work/pause.txt"
printf '0.3 key_down W\n1.2 key_up W\n' >"$work/keys.txt"
tap 0.5 play >"$work/levels.txt"
tap 0.5 shop >"$work/shop.txt"
{ tap 0.5 shop; tap 1.0 right; } >"$work/shop-locked.txt"
tap 0.5 settings >"$work/settings.txt"
{ tap 0.5 settings; tap 1.0 KeyBindings; tap 1.5 BindJump; } >"$work/rebinding.txt"
tap 1.5 video >"$work/video.txt"
{ tap 1.0 pause; tap 1.5 menu; } >"$work/interstitial.txt"
: >"$work/readme_jobs"
shot() { printf '%s;%s;%s;%s;%s\n' "$1" "$2" "$3" "${4:-}" "${5:-}" >>"$work/readme_jobs"; }
wide="2400x1080|--safe-area 4"
hd="1280x720|"
shot level0-start "$hd" "--level 0 --weapon 0 --frames 45"
shot level3-start "$hd" "--level 3 --weapon 0 --frames 45"
shot level6-start "$hd" "--level 6 --weapon 0 --frames 45"
shot failed "$hd" "--level 0 --weapon 0 --frames 1500"
for level in 0 1 2 3 4 5 6 7; do shot "map$level" "$wide" "--level $level --weapon 0 --frames 45"; done
shot creatures "$hd" "--level 1 --weapon 3 --autoplay --frames 20000" '"clip":"hurt"@-8|"event":"creature_killed"@-12'
shot striking "$hd" "--level 0 --weapon 0 --frames 1200" '"clip":"hurt"@2'
for class in "sniper 2" "bolt 6" "rocket 9"; do
  set -- $class
  shot "weapon-$1-hip" "960x540|" "--level 0 --weapon $2 --frames 60"
  shot "weapon-$1-aim" "960x540|" "--level 0 --weapon $2 --frames 90 --input $work/aim.txt"
  shot "weapon-$1-reload" "960x540|" "--level 0 --weapon $2 --frames 75 --input $work/reload.txt"
done
shot weapon-knife "960x540|" "--level 0 --weapon 2 --frames 48 --input $work/knife.txt"
shot weapon-rocket-explosion "960x540|" "--level 2 --weapon 8 --autoplay --frames 20000" '"clip":"explosion"@8'
shot sniper-hip "$hd" "--level 0 --weapon 2 --frames 60"
shot sniper-headshot "$hd" "--level 1 --weapon 2 --autoplay --frames 20000" '"event":"creature_killed"@2'
shot sniper-aim "$hd" "--level 0 --weapon 2 --frames 90 --input $work/aim.txt"
shot sniper-reload "$hd" "--level 0 --weapon 2 --frames 75 --input $work/reload.txt"
shot hud-fight-2400x1080 "$wide" "--level 3 --weapon 3 --autoplay --frames 20000" '"clip":"hurt"@-8|"event":"creature_killed"@-12'
shot hud-failed-2400x1080 "$wide" "--level 0 --weapon 0 --frames 1500"
shot hud-cleared-1280x720 "$hd" "--level 0 --weapon 4 --autoplay --frames 40000"
shot hud-fight-1024x768 "1024x768|" "--level 1 --weapon 1 --autoplay --frames 20000" '"event":"creature_killed"@2'
shot hud-portrait-1080x1920 "1080x1920|" "--level 3 --weapon 3 --autoplay --frames 20000" '"clip":"hurt"@-8|"event":"creature_killed"@-12'
for size in "desktop|$hd" "phone|$wide"; do
  tag="${size%%|*}" size="${size#*|}"
  shot "menu-$tag-home" "$size" "--ads never --frames 45"
  shot "menu-$tag-levels" "$size" "--ads never --frames 75 --input $work/levels.txt"
  shot "menu-$tag-shop" "$size" "--ads never --frames 75 --input $work/shop.txt"
  shot "menu-$tag-shop-locked" "$size" "--ads never --frames 105 --input $work/shop-locked.txt"
  shot "menu-$tag-settings" "$size" "--ads never --frames 75 --input $work/settings.txt"
  shot "menu-$tag-pause" "$size" "--ads never --level 0 --weapon 0 --frames 75 --input $work/pause.txt"
done
shot desktop-first-play-hint "$hd" "--level 0 --weapon 0 --frames 60" "" fresh
shot desktop-keyboard-play "$hd" "--level 0 --weapon 0 --frames 60 --input $work/keys.txt"
shot pause "$hd" "--level 0 --weapon 0 --frames 75 --input $work/pause.txt"
shot rebinding "$hd" "--ads never --frames 120 --input $work/rebinding.txt"
shot ads-banner "$hd" "--platform android --level 0 --weapon 0 --frames 150"
shot ads-native-panel "$hd" "--platform android --frames 150"
shot ads-rewarded "$hd" "--platform android --frames 210 --input $work/video.txt"
shot ads-interstitial "$hd" "--platform android --level 0 --weapon 0 --frames 480 --input $work/interstitial.txt"

while IFS=';' read -r name size opts event fresh; do
  IFS='|' read -r dims size_opts <<<"$size"
  printf '%s\0%s\0%s\0%s\0%s\0%s\0%s\0%s\0%s\0%s\0%s\0' "$game" "$frames" "$work" frame "$dims" "$size_opts" "$name" "$opts" "$event" png "$fresh"
done <"$work/readme_jobs" | xargs -0 -n 11 -P "$(nproc)" bash -c 'run_one "$@"' _

# A README picture: the frames named (NAME-frame.png), COLUMNS wide, each shrunk to TILE
# (empty: as drawn), GAP pixels apart; written as docs/PICTURE.jpg at the best JPEG quality
# that stays within 200 KB.
picture() {
  local picture="$1" columns="$2" tile="$3" gap="$4"
  shift 4
  local -a files=()
  local f
  for f in "$@"; do files+=("$frames/$f-frame.png"); done
  local sheet="$work/$picture-sheet.png"
  if [[ ${#files[@]} -eq 1 && -z "$tile" ]]; then
    cp "${files[0]}" "$sheet"
  else
    montage "${files[@]}" -tile "${columns}x" -geometry "${tile}+${gap}+${gap}" -background '#202020' "$sheet"
  fi
  local quality
  for quality in 88 84 80 76 72 68 64 60 55 50; do
    convert "$sheet" -strip -sampling-factor 4:2:0 -quality "$quality" "$here/docs/$picture.jpg"
    [[ $(stat -c %s "$here/docs/$picture.jpg") -le 204800 ]] && return 0
  done
  echo "gallery: docs/$picture.jpg is over 200 KB even at quality 50" >&2
}
picture levels 2 640x360 4 level0-start level3-start level6-start failed
picture maps-2400x1080 2 800x360 0 map0 map3 map4 map6
picture maps-more-2400x1080 2 800x360 0 map1 map2 map5 map7
picture creatures 2 640x360 0 creatures striking
for f in weapon-sniper-hip weapon-sniper-aim weapon-sniper-reload weapon-bolt-hip weapon-bolt-aim weapon-bolt-reload \
         weapon-rocket-hip weapon-rocket-aim weapon-rocket-reload weapon-knife weapon-rocket-explosion \
         hud-fight-2400x1080 hud-failed-2400x1080 hud-cleared-1280x720 hud-fight-1024x768 hud-portrait-1080x1920 \
         desktop-first-play-hint desktop-keyboard-play pause rebinding ads-banner ads-native-panel ads-rewarded \
         ads-interstitial; do
  picture "$f" 1 "" 0 "$f"
done
picture weapon 2 640x360 4 sniper-hip sniper-headshot sniper-aim sniper-reload
picture menu-desktop 2 640x360 0 menu-desktop-home menu-desktop-levels menu-desktop-shop menu-desktop-shop-locked \
  menu-desktop-settings menu-desktop-pause
picture menu-phone 2 800x360 0 menu-phone-home menu-phone-levels menu-phone-shop menu-phone-shop-locked \
  menu-phone-settings menu-phone-pause
echo "gallery: the README's pictures, $(ls "$here"/docs/*.jpg | wc -l) in docs/, the largest $(ls -S "$here"/docs/*.jpg | head -1 | xargs stat -c %s) bytes"
fi
