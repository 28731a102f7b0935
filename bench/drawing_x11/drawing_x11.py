#!/usr/bin/env python3
"""Drawing with the Pen on a real X server: the real glyphorix against two baseline editors
(naive-editor, beside this script: naive, which paints for every event, and plain, with Qt's
default event handling), each on its own Xvfb screen, driven by the same paced XTest gestures
(xtest-gesture). Measures, per motion event, the CPU time of the program and of its X
server over the gesture, in repetitions that alternate between the two programs, and counts the
XDamage notifications of the program's windows while the pointer moves inside one display pixel.
Glyphorix runs once alone and once with its Preview window open beside the drawing.

    drawing_x11.py BUILD_DIR [--repetitions N] [--json PATH]

Prints a table; --json writes the figures for scripts/bench-report. When no X server can start
it says so once and writes {"skipped": reason}.
"""
import argparse
import concurrent.futures
import importlib.util
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The real-display tests' own way of starting an X server, shared rather than copied.
_found = importlib.util.spec_from_file_location(
    "e2e", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e",
                        "e2e.py"))
E2E = importlib.util.module_from_spec(_found)
_found.loader.exec_module(E2E)

CAPTION = "C64 Character Set Editor"
SCREEN = (1920, 1080)
EVENTS = 2000
WARM_UP_EVENTS = 50
STILL_EVENTS = 100
PACE_US = 1000
# (name, zoom, main window width, height, repetitions at most, preview scale or 0): zoom 16
# carries the targets, alone and with the Preview window open beside the drawing (at 2:1 in the
# bottom right corner, where it follows every stroke); zoom 8 in a smaller window is only
# compared with the plain baseline as well. The naive baseline paints for every event and takes
# far longer than the 2 s of input to catch up (some 20 s a gesture at zoom 16), so the
# repetitions are capped to keep a run within a few minutes.
SCENARIOS = [("zoom16", 16, 1920, 1080, 3, 0), ("zoom16-preview", 16, 1920, 1080, 3, 2),
             ("zoom8", 8, 800, 650, 3, 0)]
BASELINES = ("naive", "plain")
TITLES = {"naive": "Naive pixel editor", "plain": "Plain Qt pixel editor"}
BLACK = 0
# The zoom keys step through these (src/view/ZoomSteps.h).
ZOOM_STEPS = (1, 2, 3, 4, 6, 8, 12, 16)


class Failure(Exception):
    pass


class Skip(Exception):
    pass


class Display:
    """One Xvfb screen and the programs on it; everything is stopped by close()."""

    def __init__(self, work, name):
        self.work = os.path.join(work, name)
        os.makedirs(self.work)
        self.procs = []
        self.env = dict(os.environ)
        home = os.path.join(self.work, "home")
        os.makedirs(os.path.join(home, ".config", "Fennoway"))
        self.env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_RUNTIME_DIR=self.work, QT_QPA_PLATFORM="xcb")
        for variable in ("WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
            self.env.pop(variable, None)
        # No cursor sprite: a real server draws the pointer in hardware, and the software one
        # would count as damage on whatever window lies under it.
        try:
            self.server, display = E2E.start_xvfb(f"{SCREEN[0]}x{SCREEN[1]}x24", ("-nocursor",))
        except OSError as e:
            raise Skip(f"no X server could start ({e})")
        self.procs.append(self.server)
        if not display:
            raise Skip("no X server could start (Xvfb did not start)")
        self.env["DISPLAY"] = display

    def run(self, *args, timeout=120):
        result = subprocess.run([str(a) for a in args], env=self.env, capture_output=True,
                                text=True, timeout=timeout)
        if result.returncode != 0:
            raise Failure(f"{' '.join(map(str, args))} failed: {result.stderr.strip()}")
        return result.stdout

    def start(self, *args):
        log = open(os.path.join(self.work, f"program-{len(self.procs)}.log"), "w")
        proc = subprocess.Popen([str(a) for a in args], env=self.env, cwd=self.work, stdout=log,
                                stderr=subprocess.STDOUT)
        self.procs.append(proc)
        return proc

    def wait_for_window(self, proc, name, seconds=30):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if proc.poll() is not None:
                raise Failure(f"{proc.args[0]} exited with {proc.returncode} before its window "
                              f"appeared (log in {self.work})")
            found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                    str(proc.pid), "--name", name], env=self.env,
                                   capture_output=True, text=True, timeout=20).stdout.split()
            if found:
                return found[0]
            time.sleep(0.2)
        raise Failure(f"the window of {proc.args[0]} did not appear within {seconds} s")

    def windows(self, proc):
        return subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                               str(proc.pid), "--name", "."], env=self.env, capture_output=True,
                              text=True, timeout=20).stdout.split()

    def screenshot(self, name):
        # For the one who looks into a failure; ImageMagick may be missing.
        subprocess.run(["import", "-window", "root", os.path.join(self.work, name + ".png")],
                       env=self.env, capture_output=True, timeout=30)

    def close(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait(5)


class Subject:
    """A program under measurement on its own display: where to draw, and how to undo."""

    def __init__(self, name, display, proc, window, corner, gesture):
        self.name, self.display, self.proc, self.window = name, display, proc, window
        self.corner, self.gesture = corner, gesture
        self.program_us, self.server_us = [], []

    def draw(self, events):
        x, y = self.corner
        out = self.display.run(self.gesture, "draw", x, y, "--pid", self.proc.pid,
                               "--server-pid", self.display.server.pid, "--events", events,
                               "--pace-us", PACE_US)
        result = json.loads(out)
        if result["color_before"] != BLACK or result["color_after"] == BLACK:
            self.display.screenshot("not-drawn")
            raise Failure(f"{self.name}: the gesture did not draw (the color at its start went "
                          f"from {result['color_before']:06x} to {result['color_after']:06x})")
        # Undone at once, so every gesture paints the same empty area.
        self.display.run("xdotool", "key", "--clearmodifiers", "ctrl+z")
        return result

    def measure(self):
        result = self.draw(EVENTS)
        self.program_us.append(result["program_cpu_s"] * 1e6 / result["events"])
        self.server_us.append(result["server_cpu_s"] * 1e6 / result["events"])
        return result

    def still(self):
        x, y = self.corner
        out = self.display.run(
            self.gesture, "still", x + 64, y + 64, "--pid", self.proc.pid,
            "--server-pid", self.display.server.pid, "--events", STILL_EVENTS, "--pace-us",
            PACE_US, "--windows", ",".join(self.display.windows(self.proc)))
        return json.loads(out)


def keys(display, *names):
    for name in names:
        display.run("xdotool", "key", "--clearmodifiers", name)
        time.sleep(0.03)


def start_glyphorix(build, work, gesture, zoom, width, height, preview, name):
    display = Display(work, f"glyphorix-{name}")
    try:
        # The tip of the day off, the main window at the top left in the scenario's size, and
        # with a preview scale the Preview window open in the bottom right corner at that scale.
        with open(os.path.join(display.env["XDG_CONFIG_HOME"], "Fennoway", "Glyphorix.conf"),
                  "w") as f:
            f.write("[Tips]\nShowAtStartup=0\n"
                    f"[Forms]\nMain\\Left=0\nMain\\Top=0\nMain\\Width={width}\n"
                    f"Main\\Height={height}\n")
            if preview:
                pw, ph = 256 * preview + 60, 64 * preview + 80
                f.write(f"Preview\\Visible=1\nPreview\\Scale={preview}\n"
                        f"Preview\\Left={width - pw}\nPreview\\Top={height - ph}\n"
                        f"Preview\\Width={pw}\nPreview\\Height={ph}\n")
        proc = display.start(os.path.join(build, "bin", "glyphorix"))
        window = display.wait_for_window(proc, CAPTION)
        time.sleep(0.5)
        (wx, wy, ww, wh) = geometry(display, window)
        # Without a window manager the keyboard goes to the window that asked for it last.
        display.run("xdotool", "windowfocus", "--sync", window)
        # A new document, zoomed from any zoom down to 1, then up (Zoom Out and Zoom In) step by
        # step through the zoom keys' steps (src/view/ZoomSteps.h).
        keys(display, "ctrl+n",
             *(["ctrl+comma"] * len(ZOOM_STEPS) + ["ctrl+period"] * ZOOM_STEPS.index(zoom)))
        time.sleep(0.5)
        # The document window fills the frame: Window > Tile Horizontally.
        keys(display, "alt+w", "h")
        time.sleep(0.5)
        # The Pen.
        keys(display, "e")
        time.sleep(0.5)
        if preview:
            # Without a window manager the main window, shown after it, lies over the preview.
            shown = display.wait_for_window(proc, "^Preview", 10)
            display.run("xdotool", "windowraise", shown)
            display.run("xdotool", "windowfocus", "--sync", window)
            time.sleep(0.5)
        gx, gy, gw, gh = grid(display, gesture, window)
        if gw < ww // 2 or gh < wh // 2:
            raise Failure(f"the document window does not fill the main window: the largest "
                          f"black area of its grid is {gw} x {gh} px, the window {ww} x {wh}")
        return Subject("glyphorix", display, proc, window, corner(gx, gy, gw, gh), gesture)
    except BaseException:
        display.close()
        raise


def start_baseline(build, work, gesture, zoom, width, height, name, kind):
    display = Display(work, f"{kind}-{name}")
    try:
        proc = display.start(os.path.join(build, "bench", "drawing_x11", "naive-editor"), zoom,
                             width, height, *(["plain"] if kind == "plain" else []))
        window = display.wait_for_window(proc, TITLES[kind])
        time.sleep(0.5)
        display.run("xdotool", "windowfocus", "--sync", window)
        return Subject(kind, display, proc, window, corner(*grid(display, gesture, window)),
                       gesture)
    except BaseException:
        display.close()
        raise


def geometry(display, window):
    out = display.run("xwininfo", "-id", window)

    def field(label):
        m = re.search(label + r":\s+(-?\d+)", out)
        if not m:
            raise Failure(f"xwininfo of {window} shows no {label}")
        return int(m.group(1))

    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height"))


def grid(display, gesture, window):
    """The largest black rectangle in the window."""
    for _ in range(10):
        try:
            return tuple(int(v) for v in display.run(gesture, "grid",
                                                     *geometry(display, window)).split())
        except Failure:
            time.sleep(0.5)
    raise Failure("no document grid on the screen")


def corner(x, y, width, height):
    """Where the gesture's square starts in a black area: 16 px in from its top left."""
    if width < 240 + 32 or height < 240 + 32:
        raise Failure(f"the grid's largest black area, {width} x {height} px, leaves no room "
                      f"for the gesture")
    return x + 16, y + 16


def spread(values):
    return {"min": min(values), "median": statistics.median(values), "max": max(values)}


def start_scenario(build, work, gesture, name, zoom, width, height, preview):
    return [start_glyphorix(build, work, gesture, zoom, width, height, preview, name)] + [
        start_baseline(build, work, gesture, zoom, width, height, name, kind)
        for kind in BASELINES]


def run_scenario(subjects, zoom, width, height, repetitions, preview):
    started = time.time()
    try:
        for subject in subjects:
            subject.draw(WARM_UP_EVENTS)
        for rep in range(repetitions):
            # Alternating which goes first, so neither always runs right after the other.
            for subject in subjects if rep % 2 == 0 else reversed(subjects):
                subject.measure()
        still = {s.name: s.still() for s in subjects}
    finally:
        for subject in subjects:
            subject.display.close()
    result = {
        "zoom": zoom, "window": [width, height], "preview_scale": preview, "events": EVENTS,
        "pace_us": PACE_US,
        "repetitions": repetitions, "seconds": round(time.time() - started, 1),
    }
    for subject in subjects:
        result[f"{subject.name}_program_us"] = spread(subject.program_us)
        result[f"{subject.name}_server_us"] = spread(subject.server_us)
        result[f"{subject.name}_still"] = still[subject.name]
    return result


def show(results):
    print(f"\n{'drawing on X, per motion event':<42} {'min':>9} {'median':>9} {'max':>9}")
    print("-" * 72)
    for name, r in results.items():
        for who in ("glyphorix",) + BASELINES:
            for what in ("program", "server"):
                s = r[f"{who}_{what}_us"]
                label = f"{name} {who} {'CPU' if what == 'program' else 'X server CPU'}"
                print(f"{label:<42} {s['min']:7.1f}us {s['median']:7.1f}us {s['max']:7.1f}us")
        for who in ("glyphorix",) + BASELINES:
            s = r[f"{who}_still"]
            print(f"{name} {who}: {s['events']} moves inside one pixel: {s['damage_moves']} "
                  f"damage events (press {s['damage_press']})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--json")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    gesture = os.path.join(build, "bench", "drawing_x11", "xtest-gesture")
    report = {}
    work = tempfile.mkdtemp(prefix="glyphorix-drawing-")
    try:
        for tool in ("Xvfb", "xdotool", "xwininfo"):
            if not shutil.which(tool):
                raise Skip(f"{tool} is not installed")
        for program in (gesture, os.path.join(build, "bin", "glyphorix")):
            if not os.access(program, os.X_OK):
                raise Failure(f"{program} is not built")
        # Every program of every scenario starts at once, each on its own screen (they are
        # idle until their turn), which saves half a minute of waiting for windows.
        with concurrent.futures.ThreadPoolExecutor(len(SCENARIOS)) as pool:
            starting = [pool.submit(start_scenario, build, work, gesture, name, zoom, width,
                                    height, preview)
                        for name, zoom, width, height, _, preview in SCENARIOS]
            concurrent.futures.wait(starting)
        try:
            prepared = [future.result() for future in starting]
        except BaseException:
            for future in starting:
                if future.exception() is None:
                    for subject in future.result():
                        subject.display.close()
            raise
        results = {}
        try:
            for (name, zoom, width, height, most, preview), subjects in zip(SCENARIOS, prepared):
                reps = max(1, min(args.repetitions, most))
                print(f"bench: drawing on X at zoom {zoom}"
                      f"{f' with the preview at {preview}:1' if preview else ''} "
                      f"({reps} repetitions)", file=sys.stderr, flush=True)
                results[name] = run_scenario(subjects, zoom, width, height, reps, preview)
        finally:
            for subjects in prepared:
                for subject in subjects:
                    subject.display.close()
        show(results)
        report = {"scenarios": results}
        code = 0
        shutil.rmtree(work, ignore_errors=True)
    except Skip as e:
        print(f"bench: drawing on X skipped: {e}")
        report = {"skipped": str(e)}
        code = 0
        shutil.rmtree(work, ignore_errors=True)
    except (Failure, subprocess.TimeoutExpired, OSError, ValueError, KeyError) as e:
        print(f"bench: drawing on X FAILED: {e} (files kept in {work})")
        report = {"failed": str(e)}
        code = 1
    if args.json:
        with open(args.json, "w") as f:
            json.dump(report, f, indent=1)
    return code


if __name__ == "__main__":
    sys.exit(main())
