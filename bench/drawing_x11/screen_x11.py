#!/usr/bin/env python3
"""Stamping on a screen on a real X server: the real glyphorix's screen window (a 40 x 25 screen
at zoom 4, the Stamp tool with a solid character) against the drawing benchmark's two baseline
editors at the same zoom, driven by the same paced XTest gestures, measured the same way
(drawing_x11.py: CPU per motion event of the program and of its X server, in repetitions that
alternate between the programs, and the XDamage notifications while the pointer moves inside
one stamped cell).

    screen_x11.py BUILD_DIR [--repetitions N] [--json PATH]

Prints a table; --json writes the figures for scripts/bench-report. When no X server can start
it says so once and writes {"skipped": reason}.
"""
import argparse
import concurrent.futures
import importlib.util
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

# The drawing benchmark's displays, subjects and scenario run, shared rather than copied.
_found = importlib.util.spec_from_file_location(
    "drawing_x11", os.path.join(os.path.dirname(os.path.abspath(__file__)), "drawing_x11.py"))
DRAWING = importlib.util.module_from_spec(_found)
_found.loader.exec_module(DRAWING)

ZOOM = 4
COLUMNS, ROWS = 40, 25
# The screen window's frame around its grid: the toolbar and the pointer panel.
WINDOW = (COLUMNS * 8 * ZOOM + 24, ROWS * 8 * ZOOM + 80)
# The naive and plain baselines in a window of the same size.
SCENARIO = "screen-zoom4"
REPETITIONS = 3


def screen_file(work):
    """A native file whose character 0 is solid (what Stamp puts, the focused character of a
    fresh window) and whose other characters are empty, with a 40 x 25 screen of spaces: an
    all-black screen, where each stamped cell turns the paint color."""
    raw = os.path.join(work, "solid.bin")
    with open(raw, "wb") as f:
        f.write(b"\xff" * 8 + bytes(2048 - 8))
    gcs = os.path.join(work, "screen.gcs")
    subprocess.run([os.path.join(BUILD, "bin", "glyphorix-cli"), "convert", raw, gcs],
                   check=True, capture_output=True, timeout=30)
    cells = COLUMNS * ROWS
    screen = struct.pack("<HHB", COLUMNS, ROWS, 14) + bytes([32]) * cells + bytes([14]) * cells
    with open(gcs, "ab") as f:
        f.write(b"GXP1" + b"SCRN" + struct.pack("<I", len(screen)) + screen)
    return gcs


def start_glyphorix(work, gesture):
    display = DRAWING.Display(work, "glyphorix-screen")
    try:
        with open(os.path.join(display.env["XDG_CONFIG_HOME"], "Fennoway", "Glyphorix.conf"),
                  "w") as f:
            f.write("[Tips]\nShowAtStartup=0\n"
                    "[Forms]\nMain\\Left=0\nMain\\Top=0\nMain\\Width=560\nMain\\Height=400\n")
        proc = display.start(os.path.join(BUILD, "bin", "glyphorix"), screen_file(display.work))
        # A file with a screen opens its screen window by itself.
        window = display.wait_for_window(proc, "^Screen - ")
        time.sleep(0.5)
        display.run("xdotool", "windowsize", "--sync", window, *WINDOW)
        display.run("xdotool", "windowmove", "--sync", window, 580, 20)
        display.run("xdotool", "windowraise", window)
        display.run("xdotool", "windowfocus", "--sync", window)
        time.sleep(0.5)
        wx, wy, ww, wh = DRAWING.geometry(display, window)
        # Zoom 2 to 4: Ctrl+wheel over the grid, as a user zooms.
        display.run("xdotool", "mousemove", "--sync", wx + ww // 2, wy + wh // 2)
        display.run("xdotool", "keydown", "ctrl", "click", "4", "click", "4", "keyup", "ctrl")
        time.sleep(0.5)
        gx, gy, gw, gh = DRAWING.grid(display, gesture, window)
        if (gw, gh) != (COLUMNS * 8 * ZOOM, ROWS * 8 * ZOOM):
            display.screenshot("not-zoomed")
            raise DRAWING.Failure(f"the screen at zoom {ZOOM} should show {COLUMNS * 8 * ZOOM} x "
                                  f"{ROWS * 8 * ZOOM} px of black, it shows {gw} x {gh}")
        return DRAWING.Subject("glyphorix", display, proc, window,
                               DRAWING.corner(gx, gy, gw, gh), gesture)
    except BaseException:
        display.close()
        raise


def start_baseline(work, gesture, kind):
    """A baseline editor at zoom 4: its 256 x 64 display pixels make a black area only 256 px
    high, so the gesture's square starts 8 px down rather than 16 (its last row still lies
    inside)."""
    display = DRAWING.Display(work, f"{kind}-{SCENARIO}")
    try:
        proc = display.start(os.path.join(BUILD, "bench", "drawing_x11", "naive-editor"), ZOOM,
                             *WINDOW, *(["plain"] if kind == "plain" else []))
        window = display.wait_for_window(proc, DRAWING.TITLES[kind])
        time.sleep(0.5)
        display.run("xdotool", "windowfocus", "--sync", window)
        x, y, width, height = DRAWING.grid(display, gesture, window)
        if width < 240 + 32 or height < 240 + 16:
            raise DRAWING.Failure(f"the {kind} editor's black area, {width} x {height} px, "
                                  f"leaves no room for the gesture")
        return DRAWING.Subject(kind, display, proc, window, (x + 16, y + 8), gesture)
    except BaseException:
        display.close()
        raise


def start_all(work, gesture):
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        starting = [pool.submit(start_glyphorix, work, gesture)] + [
            pool.submit(start_baseline, work, gesture, kind) for kind in DRAWING.BASELINES]
        concurrent.futures.wait(starting)
    failed = [f.exception() for f in starting if f.exception() is not None]
    if failed:
        for future in starting:
            if future.exception() is None:
                future.result().display.close()
        raise failed[0]
    return [future.result() for future in starting]


def run_scenario(subjects, repetitions):
    """drawing_x11.py's scenario run, except that only Glyphorix makes the moves inside one
    cell: at zoom 4 a baseline's display pixel is 4 px, too small to move inside."""
    started = time.time()
    try:
        for subject in subjects:
            subject.draw(DRAWING.WARM_UP_EVENTS)
        for rep in range(repetitions):
            for subject in subjects if rep % 2 == 0 else reversed(subjects):
                subject.measure()
        still = subjects[0].still()
    finally:
        for subject in subjects:
            subject.display.close()
    result = {"zoom": ZOOM, "window": list(WINDOW), "events": DRAWING.EVENTS,
              "pace_us": DRAWING.PACE_US, "repetitions": repetitions,
              "seconds": round(time.time() - started, 1), "glyphorix_still": still}
    for subject in subjects:
        result[f"{subject.name}_program_us"] = DRAWING.spread(subject.program_us)
        result[f"{subject.name}_server_us"] = DRAWING.spread(subject.server_us)
    return result


def show(r):
    print(f"\n{'stamping on X, per motion event':<42} {'min':>9} {'median':>9} {'max':>9}")
    print("-" * 72)
    for who in ("glyphorix",) + DRAWING.BASELINES:
        for what in ("program", "server"):
            s = r[f"{who}_{what}_us"]
            label = f"{SCENARIO} {who} {'CPU' if what == 'program' else 'X server CPU'}"
            print(f"{label:<42} {s['min']:7.1f}us {s['median']:7.1f}us {s['max']:7.1f}us")
    s = r["glyphorix_still"]
    print(f"{SCENARIO} glyphorix: {s['events']} moves inside one cell: {s['damage_moves']} "
          f"damage events (press {s['damage_press']})")


def main():
    global BUILD
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--repetitions", type=int, default=REPETITIONS)
    parser.add_argument("--json")
    args = parser.parse_args()
    BUILD = os.path.abspath(args.build)
    gesture = os.path.join(BUILD, "bench", "drawing_x11", "xtest-gesture")
    work = tempfile.mkdtemp(prefix="glyphorix-screen-")
    try:
        for tool in ("Xvfb", "xdotool", "xwininfo"):
            if not shutil.which(tool):
                raise DRAWING.Skip(f"{tool} is not installed")
        for program in (gesture, os.path.join(BUILD, "bin", "glyphorix")):
            if not os.access(program, os.X_OK):
                raise DRAWING.Failure(f"{program} is not built")
        subjects = start_all(work, gesture)
        reps = max(1, min(args.repetitions, REPETITIONS))
        print(f"bench: stamping on a screen on X at zoom {ZOOM} ({reps} repetitions)",
              file=sys.stderr, flush=True)
        results = {SCENARIO: run_scenario(subjects, reps)}
        show(results[SCENARIO])
        report = {"scenarios": results}
        code = 0
        shutil.rmtree(work, ignore_errors=True)
    except DRAWING.Skip as e:
        print(f"bench: stamping on X skipped: {e}")
        report = {"skipped": str(e)}
        code = 0
        shutil.rmtree(work, ignore_errors=True)
    except (DRAWING.Failure, subprocess.SubprocessError, OSError, ValueError, KeyError) as e:
        print(f"bench: stamping on X FAILED: {e} (files kept in {work})")
        report = {"failed": str(e)}
        code = 1
    if args.json:
        with open(args.json, "w") as f:
            json.dump(report, f, indent=1)
    return code


if __name__ == "__main__":
    sys.exit(main())
