#!/usr/bin/env bash
# Draws the layout pictures of the gallery: each weapon class in view on a 20:9 phone held
# either way (2400x1080 and 1080x2400), the four menu screens under a phone's top banner and
# the settings over a paused level. Writes docs/gallery/layout-*.jpg and docs/gallery-layout.md.
# Needs the default build:
#
#   scripts/gallery_layout.sh [build/default/app/waveshooter]
#
# Every picture is a seeded offscreen run, so the same code draws the same pictures.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$here/build/default/app/waveshooter}"
out="$here/docs/gallery"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[[ -x "$game" ]] || { echo "gallery_layout: build the game first ($game not found)" >&2; exit 1; }
mkdir -p "$out"
rm -f "$out"/layout-*.jpg

printf '1.0 press Play\n1.05 release Play\n' >"$work/levels.txt"
printf '1.0 press Shop\n1.05 release Shop\n' >"$work/shop.txt"
printf '1.0 press Settings\n1.05 release Settings\n' >"$work/settings.txt"
printf '1.0 key_down Escape\n1.05 key_up Escape\n1.3 press PauseSettings\n1.35 release PauseSettings\n' >"$work/pause.txt"

# name;size;options. The phone keeps 4 % of its long sides clear for a notch. The menus'
# interstitials are left unshown (every show fails), so that the pictures show the screens
# under the banner.
phone_menu="--platform android --ads always,show_fail=1 --safe-area 4"
jobs=(
  "weapon-sniper;2400x1080;--safe-area 4 --level 0 --weapon 2 --frames 60"
  "weapon-sniper;1080x2400;--level 0 --weapon 2 --frames 60"
  "weapon-bolt;2400x1080;--safe-area 4 --level 0 --weapon 6 --frames 60"
  "weapon-bolt;1080x2400;--level 0 --weapon 6 --frames 60"
  "weapon-rocket;2400x1080;--safe-area 4 --level 0 --weapon 9 --frames 60"
  "weapon-rocket;1080x2400;--level 0 --weapon 9 --frames 60"
  "menu-banner-home;2400x1080;$phone_menu --frames 120"
  "menu-banner-levels;2400x1080;$phone_menu --frames 160 --input $work/levels.txt"
  "menu-banner-shop;2400x1080;$phone_menu --frames 160 --input $work/shop.txt"
  "menu-banner-settings;2400x1080;$phone_menu --frames 160 --input $work/settings.txt"
  "menu-banner-shop;1080x2400;$phone_menu --frames 160 --input $work/shop.txt"
  "pause-settings;1080x2400;--level 0 --weapon 0 --frames 120 --input $work/pause.txt"
  "pause-settings;2400x1080;--safe-area 4 --level 0 --weapon 0 --frames 120 --input $work/pause.txt"
  "pause-settings;1024x768;--level 0 --weapon 0 --frames 120 --input $work/pause.txt"
)

for job in "${jobs[@]}"; do
  IFS=';' read -r name size opts <<<"$job"
  (
    data="$(mktemp -d -p "$work")"
    # Two frames leave the desktop's one-time hint seen in the store, and nothing else.
    "$game" --headless --frames 2 --level 0 --mute --data-dir "$data" >/dev/null 2>&1
    # shellcheck disable=SC2086
    if ! "$game" --mute --seed 1 --size "$size" --data-dir "$data" --screenshot "$out/layout-$name-$size.jpg" $opts \
        >"$data/log" 2>&1; then
      echo "gallery_layout: $name at $size failed:" >&2
      cat "$data/log" >&2
      exit 1
    fi
  ) &
done
wait
# Small pictures for the page: at most 1600 pixels on a side (needs ImageMagick's convert).
if command -v convert >/dev/null; then
  for f in "$out"/layout-*.jpg; do convert "$f" -resize '1600x1600>' -quality 80 "$f"; done
fi

{
  echo "# Gallery: the layout"
  echo
  echo "Drawn by \`scripts/gallery_layout.sh\` from seeded offscreen runs."
  echo
  echo "## The weapon in view"
  echo
  echo "The touch buttons leave the lower right to the weapon; a portrait screen frames it from further back."
  echo
  echo "| | 2400x1080 | 1080x2400 |"
  echo "|---|---|---|"
  for class in sniper bolt rocket; do
    echo "| $class | ![$class, 2400x1080](gallery/layout-weapon-$class-2400x1080.jpg) | ![$class, 1080x2400](gallery/layout-weapon-$class-1080x2400.jpg) |"
  done
  echo
  echo "## The menus under a phone's top banner (2400x1080)"
  echo
  echo "| | |"
  echo "|---|---|"
  echo "| ![home](gallery/layout-menu-banner-home-2400x1080.jpg) | ![level list](gallery/layout-menu-banner-levels-2400x1080.jpg) |"
  echo "| ![shop](gallery/layout-menu-banner-shop-2400x1080.jpg) | ![settings](gallery/layout-menu-banner-settings-2400x1080.jpg) |"
  echo
  echo "The shop on a phone held upright: the turning weapon keeps its share of the width."
  echo
  echo "![shop, 1080x2400](gallery/layout-menu-banner-shop-1080x2400.jpg)"
  echo
  echo "## The settings over a paused level"
  echo
  echo "| 2400x1080 | 1024x768 | 1080x2400 |"
  echo "|---|---|---|"
  echo "| ![pause settings, 2400x1080](gallery/layout-pause-settings-2400x1080.jpg) | ![pause settings, 1024x768](gallery/layout-pause-settings-1024x768.jpg) | ![pause settings, 1080x2400](gallery/layout-pause-settings-1080x2400.jpg) |"
} >"$here/docs/gallery-layout.md"
echo "gallery_layout: $(ls "$out"/layout-*.jpg | wc -l) pictures, $(du -ch "$out"/layout-*.jpg | tail -1 | cut -f1), docs/gallery-layout.md"
