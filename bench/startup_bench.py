#!/usr/bin/env python3
"""Start-up of the game: from exec to its first frame, for the menu and for level 0, with an
empty data folder (nothing derived yet) and with one filled by an earlier start.

Each start is a screenshot run of one frame at the low quality setting, as a software
rasteriser plays; the time is read from outside, from the exec to the moment the game prints
that its first frame is rendered (--timings), so writing the PNG and the exit are not part
of it. With --window the game opens its window instead (on $DISPLAY: an X server, Xvfb
without a screen) and the time runs to its first frame presented. Prints the median of the starts and, with --steps, the game's own steps of the median
start.

    python3 bench/startup_bench.py build/default/app/waveshooter --runs 9
    python3 bench/startup_bench.py before/waveshooter build/default/app/waveshooter  # side by side
"""

import argparse
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

LOW_QUALITY = 1  # the stored value of the low graphics quality


def fresh_data_folder(binary, folder):
    """A data folder with only the saved progress in it, its quality set to low."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    subprocess.run([binary, "--data-dir", folder, "--headless", "--frames", "1", "--mute"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with sqlite3.connect(os.path.join(folder, "prefs.sqlite3")) as db:
        db.execute("INSERT INTO prefs (key, value) VALUES ('GraphicsQuality', ?) "
                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value", (LOW_QUALITY,))


def one_start(binary, folder, scene_args, shot, window=False):
    """Milliseconds from exec to the first frame rendered (in a window: presented), and the
    game's own step lines."""
    if window:  # the player's start: a window on the display, closed once its first frame shows
        command = [binary, "--data-dir", folder, "--windowed", "--mute", "--timings"] + scene_args
    else:
        command = [binary, "--data-dir", folder, "--screenshot", shot, "--frames", "1", "--seed", "1",
                   "--mute", "--timings"] + scene_args
    began = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    lines = []
    first_frame_ms = None
    for line in child.stdout:
        lines.append(line.rstrip("\n"))
        if line.startswith("first frame rendered at") or line.startswith("first frame presented at"):
            first_frame_ms = (time.monotonic() - began) * 1000.0
            break
    if window:
        child.terminate()  # as closing the window: the game saves and ends
    child.stdout.read()
    if child.wait() != 0 or first_frame_ms is None:
        sys.exit("the game failed: " + " ".join(command))
    return first_frame_ms, lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binaries", nargs="+",
                        help="the game; with two or more, their starts take turns, so that a busy machine weighs on each alike")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--steps", action="store_true", help="print the game's steps of the median start")
    parser.add_argument("--window", action="store_true",
                        help="start in a window on $DISPLAY (an X server such as Xvfb) instead of a screenshot run")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="startup-bench-")
    try:
        shot = os.path.join(work, "shot.png")
        print(f"{'scene':<8} {'data folder':<12} {'median ms':>10} {'min':>8} {'max':>8}  binary")
        for scene, scene_args in (("menu", []), ("level 0", ["--level", "0"])):
            for filled in (False, True):
                folders = {b: os.path.join(work, f"data{i}") for i, b in enumerate(args.binaries)}
                for binary, folder in folders.items():
                    fresh_data_folder(binary, folder)
                    if filled:
                        one_start(binary, folder, scene_args, shot, args.window)  # fills it
                starts = {b: [] for b in args.binaries}
                for _ in range(args.runs):
                    for binary, folder in folders.items():
                        if not filled:
                            fresh_data_folder(binary, folder)
                        starts[binary].append(one_start(binary, folder, scene_args, shot, args.window))
                for binary in args.binaries:
                    times = sorted(ms for ms, _ in starts[binary])
                    median = statistics.median(times)
                    print(f"{scene:<8} {'filled' if filled else 'empty':<12} {median:>10.1f} {times[0]:>8.1f} "
                          f"{times[-1]:>8.1f}  {binary}")
                    if args.steps:
                        steps = min(starts[binary], key=lambda s: abs(s[0] - median))[1]
                        for line in steps[1:]:
                            print("    " + line)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
