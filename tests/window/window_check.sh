#!/usr/bin/env bash
# The built game in a real X window: Xvfb for the screen, openbox for the window manager,
# xdotool for the player's hands. Checks, in one level:
#   - a click in the play area captures the mouse, and relative motion reaches the game;
#   - Escape frees it (the pointer moves the cursor again) and pauses;
#   - F11 goes fullscreen, and an F12 screenshot has the screen's size;
#   - F11 again and a resize of the window: the game draws at the new size;
#   - closing the window ends the game with status 0.
# What reached the game is read from its recording (--record), which writes each event as
# the game took it, and from its trace and log.
#
#   tests/window/window_check.sh [path/to/waveshooter]
#
# Needs Xvfb, openbox, xdotool, xprop and python3 (scripts/setup.sh window installs them).
# Takes some 10 to 20 seconds.
set -euo pipefail

game="$(realpath "${1:-build/default/app/waveshooter}")"
screen_w=1600
screen_h=900
work="$(mktemp -d)"
pids=()

cleanup() {
  local status=$?
  # Only what this script started, newest first.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if ((status != 0)); then
    echo "window check: failed; the game's log:" >&2
    sed 's/^/  | /' "$work/game.log" >&2 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

fail() {
  echo "window check: $*" >&2
  exit 1
}

# Polls `condition` (a command) every 0.1 s for up to `seconds`.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local tries=$((seconds * 10))
  until "$@"; do
    ((tries-- > 0)) || fail "gave up waiting for $what"
    sleep 0.1
  done
}

# The width and height of a PNG file, and whether its bottom-right quarter has a picture (not one flat colour).
png_check() {
  python3 - "$1" <<'EOF'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
w, h, depth, kind = struct.unpack(">IIBB", data[16:26])
pos, raw = 8, b""
while pos < len(data):
    n, tag = struct.unpack(">I4s", data[pos:pos + 8])
    if tag == b"IDAT":
        raw += data[pos + 8:pos + 8 + n]
    pos += 12 + n
bpp = {6: 4, 2: 3}[kind]
stride = w * bpp
rows, prev, at = [], bytearray(stride), 0
pixels = zlib.decompress(raw)
for _ in range(h):
    f, line = pixels[at], bytearray(pixels[at + 1:at + 1 + stride])
    at += 1 + stride
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(bytes(line))
    prev = line
colours = {rows[y][x * bpp:x * bpp + 3] for y in range(h // 2, h, 7) for x in range(w // 2, w, 7)}
print(w, h, "picture" if len(colours) > 16 else "flat")
EOF
}

recorded() { grep -q "$1" "$work/record.txt"; }
traced() { grep -q "\"event\":\"$1\"" "$work/trace.jsonl" 2>/dev/null; }
logged_count() { grep -c "screenshot saved to" "$work/game.log" 2>/dev/null || true; }
screenshots() { ls "$work/data"/screenshot-*.png 2>/dev/null | wc -l; }

# --- the screen and the window manager
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
wait_for "Xvfb" 10 test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for "openbox" 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'

# --- the game, in level 0, windowed at 1280x720
"$game" --level 0 --seed 1 --mute --ads never --windowed --size 1280x720 --data-dir "$work/data" \
  --record "$work/record.txt" --trace "$work/trace.jsonl" >"$work/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")
wait_for "the game's window" 20 sh -c "xdotool search --onlyvisible --pid $game_pid >/dev/null 2>&1"
window="$(xdotool search --onlyvisible --pid "$game_pid" | head -n1)"
xdotool windowactivate --sync "$window"
wait_for "the level" 20 traced player_spawned

# --- a click captures the mouse; relative motion reaches the game
xdotool mousemove --window "$window" 640 360 click 1
for _ in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove_relative -- 15 0
  sleep 0.05
done
wait_for "relative motion in the game" 5 recorded "mouse_delta"
echo "window check: a click captured the mouse and relative motion reached the game"

# --- Escape frees it: the pointer moves the cursor again
xdotool key Escape
wait_for "the pause" 5 traced paused
xdotool mousemove --window "$window" 300 200
xdotool mousemove --window "$window" 320 220
wait_for "the free pointer" 5 sh -c "sed -n '/key_down Escape/,\$p' '$work/record.txt' | grep -q 'mouse_move'"
echo "window check: Escape freed the mouse and paused"

# --- F11 fullscreen; F12 has the screen's size
xdotool key F11
wait_for "fullscreen" 10 sh -c "xdotool getwindowgeometry '$window' | grep -q 'Geometry: ${screen_w}x${screen_h}'"
sleep 0.3  # a few frames at the new size
xdotool key F12
wait_for "the fullscreen screenshot" 10 sh -c "[ \$(ls '$work/data'/screenshot-*.png 2>/dev/null | wc -l) -ge 1 ]"
first="$(ls "$work/data"/screenshot-*.png | head -n1)"
read -r w h look < <(png_check "$first")
[[ "$w x $h" == "$screen_w x $screen_h" ]] || fail "the fullscreen screenshot is ${w}x${h}, not ${screen_w}x${screen_h}"
[[ "$look" == picture ]] || fail "the fullscreen screenshot's lower right is flat"
echo "window check: F11 went fullscreen and F12 wrote ${w}x${h}"

# --- F11 back, then a resize: the game draws at the new size
xdotool key F11
wait_for "the window back" 10 sh -c "! xdotool getwindowgeometry '$window' | grep -q 'Geometry: ${screen_w}x${screen_h}'"
xdotool windowsize --sync "$window" 1000 600
wait_for "the new size" 10 sh -c "xdotool getwindowgeometry '$window' | grep -q 'Geometry: 1000x600'"
sleep 1.1  # the screenshots are named by the second
xdotool key F12
wait_for "the resized screenshot" 10 sh -c "[ \$(ls '$work/data'/screenshot-*.png 2>/dev/null | wc -l) -ge 2 ]"
second="$(ls "$work/data"/screenshot-*.png | tail -n1)"
read -r w h look < <(png_check "$second")
[[ "$w x $h" == "1000 x 600" ]] || fail "after the resize the screenshot is ${w}x${h}, not 1000x600"
[[ "$look" == picture ]] || fail "after the resize the screenshot's lower right is flat: the game does not draw there"
echo "window check: the game draws at the new size (${w}x${h})"

# --- closing the window ends the game with status 0
xdotool key alt+F4
status=0
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end when its window was closed"
wait "$game_pid" || status=$?
((status == 0)) || fail "the game ended with status $status when its window was closed"
echo "window check: closing the window ended the game with status 0"
