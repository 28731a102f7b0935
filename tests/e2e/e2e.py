#!/usr/bin/env python3
"""The real glyphorix on its own Xvfb screen, driven with real key and mouse events by xdotool,
checked through screenshots, window properties and the files it saves. What the offscreen tests
cannot see: real input through the X server, window focus with and without a window manager,
window titles and placement as the X server holds them, the X clipboard between two processes.

    e2e.py CASE --bin BUILD/bin [--wm openbox] [--screen WxH]
        CASE: pen_stroke | multicolor_zoom_grid | clipboard_between_instances |
              keys_after_menu_and_dialog | edge_scroll | window_placement | titles |
              tip_of_the_day | preview | floating_stacking | first_start |
              restore_from_larger (the last three only under a window manager) |
              screen_stamp_and_text (screen_cases.py)

Every case starts its own Xvfb (and with --wm its own openbox on it), points HOME and
XDG_CONFIG_HOME at a scratch folder (the user's own settings are never read or written), stops
itself after a bounded time and cleans up.
"""
import argparse
import math
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

CAPTION = "C64 Character Set Editor"
ZOOM = 4
WHITE = (255, 255, 255)  # C64 color 1, the color RAM of a fresh set
BLACK = (0, 0, 0)  # C64 color 0, the background of a fresh set
# What a new document window shows of the grid at zoom 4 for sure: 11 x 6 cells from the top
# left. The focused block's outline at cell (0, 0) is left out of the comparisons.
VISIBLE_W, VISIBLE_H = 11 * 8 * ZOOM, 6 * 8 * ZOOM


class Failure(Exception):
    pass


# --- pictures ---

class Picture:
    """A 24-bit picture read from a binary PPM."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure(f"{path}: not an 8-bit binary PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = data[pos + 1:pos + 1 + self.width * self.height * 3]
        if len(self.data) != self.width * self.height * 3:
            raise Failure(f"{path}: short PPM")

    def row(self, y, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        start = (y * self.width) * 3
        return self.data[start + x0 * 3:start + x1 * 3]

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


def locate(screen, ref, key_x, key_y, key_width=96):
    """Where ref's top-left lies on the screen: found through one row segment of ref, then
    confirmed on the rows below it. None when ref is not shown."""
    key = ref.row(key_y, key_x, key_x + key_width)
    for sy in range(screen.height):
        line = screen.row(sy)
        at = line.find(key)
        while at >= 0:
            if at % 3 == 0:
                ox, oy = at // 3 - key_x, sy - key_y
                if all(screen.row(oy + y, ox + key_x, ox + key_x + key_width) ==
                       ref.row(y, key_x, key_x + key_width)
                       for y in range(key_y, min(key_y + 16, ref.height))
                       if 0 <= oy + y < screen.height):
                    return ox, oy
            at = line.find(key, at + 1)
    return None


def mismatches(screen, ref, origin, x0, y0, x1, y1):
    """The ref pixels in [x0, x1) x [y0, y1) that the screen shows differently."""
    ox, oy = origin
    bad = []
    for y in range(y0, y1):
        a = screen.row(oy + y, ox + x0, ox + x1)
        b = ref.row(y, x0, x1)
        if a != b:
            for x in range(x0, x1):
                i = (x - x0) * 3
                if a[i:i + 3] != b[i:i + 3]:
                    bad.append((x, y, tuple(a[i:i + 3]), tuple(b[i:i + 3])))
    return bad


# --- the X server and the programs ---

# The preferences every case starts with: the tip of the day would sit over the window at start.
QUIET_START = "[Tips]\nShowAtStartup=0\n"

# Openbox with nothing of the machine's own configuration: no key bindings that could take the
# program's keys, no resistance or snapping at edges (a window dragged by its title bar ends
# exactly where the pointer took it), clicks focus and raise, a title bar drag moves, a title bar
# double click maximizes.
OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <resistance><strength>0</strength><screen_edge_strength>0</screen_edge_strength></resistance>
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <margins><top>0</top><bottom>0</bottom><left>0</left><right>0</right></margins>
  <keyboard></keyboard>
  <mouse>
    <dragThreshold>1</dragThreshold>
    <context name="Titlebar">
      <mousebind button="Left" action="Press">
        <action name="Focus"/><action name="Raise"/>
      </mousebind>
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
      <mousebind button="Left" action="DoubleClick"><action name="ToggleMaximize"/></mousebind>
    </context>
    <context name="Client">
      <mousebind button="Left" action="Press">
        <action name="Focus"/><action name="Raise"/>
      </mousebind>
    </context>
  </mouse>
</openbox_config>
"""


def start_xvfb(screen, extra=()):
    """Starts Xvfb with one screen of `screen` ("WxHxDEPTH") on a display number it chooses
    itself (-displayfd), so runs side by side never collide. Returns the process and the display
    name (":N"), or None for the name when the server did not say its number within 20 seconds.
    Raises OSError when Xvfb cannot be run at all."""
    read, write = os.pipe()
    try:
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", screen, "-nolisten", "tcp",
             "-noreset", *extra], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
    except OSError:
        os.close(read)
        raise
    finally:
        os.close(write)
    number = b""
    deadline = time.time() + 20
    while not number.endswith(b"\n") and time.time() < deadline:
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    return xvfb, (":" + number.decode().strip()) if number.strip() else None


class Session:
    def __init__(self, bindir, work, wm=None, screen="1600x1200", home=None):
        self.bindir, self.work, self.wm, self.screen = bindir, work, wm, screen
        self.procs = []
        self.focused = None
        self.env = dict(os.environ)
        home = home or os.path.join(work, "home")
        os.makedirs(os.path.join(home, ".config", "Fennoway"))
        self.env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_RUNTIME_DIR=work, QT_QPA_PLATFORM="xcb")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.write_preferences(QUIET_START)

    def write_preferences(self, text):
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "Fennoway", "Glyphorix.conf"),
                  "w") as f:
            f.write(text)

    def start_x(self):
        xvfb, display = start_xvfb(self.screen + "x24")
        self.procs.append(xvfb)
        if not display:
            raise Failure("Xvfb did not start")
        self.env["DISPLAY"] = display
        if self.wm:
            self.start_wm()

    def start_wm(self):
        rc = os.path.join(self.work, "openbox-rc.xml")
        with open(rc, "w") as f:
            f.write(OPENBOX_RC)
        log = open(os.path.join(self.work, "openbox.log"), "w")
        wm = subprocess.Popen(["openbox", "--sm-disable", "--config-file", rc], env=self.env,
                              cwd=self.work, stdout=log, stderr=subprocess.STDOUT)
        self.procs.append(wm)
        # The window manager has taken the screen once it names its check window on the root.
        deadline = time.time() + 20
        while time.time() < deadline:
            if wm.poll() is not None:
                raise Failure(f"openbox exited with {wm.returncode}")
            if "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                       check=False):
                self.settle(0.3)
                return
            time.sleep(0.1)
        raise Failure("openbox did not take the screen")

    def run(self, *args, timeout=20, check=True):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def xdo(self, *args, timeout=20):
        return self.run("xdotool", *map(str, args), timeout=timeout)

    def start_glyphorix(self, *files):
        log = open(os.path.join(self.work, f"glyphorix-{len(self.procs)}.log"), "w")
        proc = subprocess.Popen([os.path.join(self.bindir, "glyphorix"), *files], env=self.env,
                                cwd=self.work, stdout=log, stderr=subprocess.STDOUT)
        self.procs.append(proc)
        window = self.wait_for_window(proc, CAPTION, "the glyphorix main window")
        self.focused = None
        self.settle()
        return proc, window

    def find_window(self, proc, name):
        """A visible top-level window of the process whose title matches the regular expression
        name, or None."""
        found = self.run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(proc.pid),
                         "--name", name, check=False).split()
        return found[0] if found else None

    def wait_for_window(self, proc, name, what, seconds=30):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if proc.poll() is not None:
                raise Failure(f"glyphorix exited with {proc.returncode} before {what} appeared")
            window = self.find_window(proc, name)
            if window:
                return window
            time.sleep(0.2)
        raise Failure(f"{what} did not appear within {seconds} s")

    def geometry(self, window):
        """The client area of a top-level window on the screen, (x, y, width, height), as the X
        server holds it (a window manager's frame around it is not counted), and the offset of
        the client area inside that frame (0, 0 without a window manager)."""
        out = self.run("xwininfo", "-id", str(window))

        def field(label):
            m = re.search(label + r":\s+(-?\d+)", out)
            if not m:
                raise Failure(f"xwininfo of {window} shows no {label}")
            return int(m.group(1))

        client = (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                  field("Width"), field("Height"))
        # Under a window manager the client sits in the frame it was reparented into; without
        # one its parent is the root, and the relative position is the absolute one.
        if not self.wm:
            return client, (0, 0)
        return client, (field("Relative upper-left X"), field("Relative upper-left Y"))

    def title(self, window):
        """The window's title as the window manager reads it (_NET_WM_NAME, UTF-8)."""
        result = subprocess.run(["xprop", "-id", str(window), "-notype", "_NET_WM_NAME"],
                                env=dict(self.env, LC_ALL="C.UTF-8"), capture_output=True,
                                timeout=20)
        out = result.stdout.decode("utf-8", "replace").strip()
        m = re.fullmatch(r'_NET_WM_NAME = "(.*)"', out, re.S)
        if result.returncode != 0 or not m:
            raise Failure(f"window {window} has no _NET_WM_NAME: {out}")
        return m.group(1)

    def focus(self, window):
        # Without a window manager the keyboard goes to the window that asked for it last, so the
        # window is raised and clicked (on its status bar, where a click changes nothing); with
        # one, the same click focuses it.
        if self.focused != window:
            (x, y, width, height), _ = self.geometry(window)
            self.xdo("windowraise", window)
            self.pointer_to(x + 40, y + height - 8)
            self.xdo("click", 1)
            self.focused = window
        self.xdo("windowfocus", "--sync", window)
        self.settle(0.3)

    def pointer_to(self, x, y):
        # xdotool's --sync waits for the pointer to move, and for its time limit when it is
        # there already.
        at = dict(line.split("=") for line in self.xdo("getmouselocation", "--shell").split())
        if (int(at["X"]), int(at["Y"])) != (x, y):
            self.xdo("mousemove", "--sync", x, y)

    def move_window(self, window, frame_x, frame_y):
        """Moves a top-level window as its user would: with a window manager by dragging its
        title bar until the frame's top-left corner lies at (frame_x, frame_y); without one,
        where no title bar exists, by the X request a window manager would make."""
        (x, y, width, _), (dx, dy) = self.geometry(window)
        if not self.wm:
            self.xdo("windowmove", "--sync", window, frame_x, frame_y)
            self.settle(0.3)
            return
        # The middle of the title bar, above the client area.
        grab_x, grab_y = x + width // 2, y - dy // 2
        to_x, to_y = grab_x + frame_x - (x - dx), grab_y + frame_y - (y - dy)
        self.pointer_to(grab_x, grab_y)
        self.xdo("mousedown", 1)
        steps = 8
        for i in range(1, steps + 1):
            self.xdo("mousemove", "--sync", grab_x + (to_x - grab_x) * i // steps,
                     grab_y + (to_y - grab_y) * i // steps)
            time.sleep(0.02)
        self.xdo("mouseup", 1)
        self.focused = None
        self.settle(0.3)

    def quit_glyphorix(self, proc, window):
        """File > Exit from the keyboard; the program must end by itself, as it does when it
        writes its preferences."""
        self.keys(window, "alt+f", "x")
        try:
            code = proc.wait(20)
        except subprocess.TimeoutExpired:
            raise Failure("glyphorix did not exit after File > Exit")
        if code != 0:
            raise Failure(f"glyphorix exited with {code}")

    def keys(self, window, *keys):
        self.focus(window)
        for k in keys:
            self.xdo("key", "--clearmodifiers", k)
            time.sleep(0.05)
        self.settle()

    def settle(self, seconds=0.6):
        time.sleep(seconds)

    def screenshot(self, name):
        path = os.path.join(self.work, name + ".ppm")
        self.run("import", "-window", "root", "-depth", "8", "ppm:" + path, timeout=30)
        return Picture(path)

    def cli(self, *args):
        return self.run(os.path.join(self.bindir, "glyphorix-cli"), *map(str, args))

    def reference(self, gcs, name, zoom, grid, multicolor):
        path = os.path.join(self.work, name + ".ppm")
        env = dict(self.env, QT_QPA_PLATFORM="offscreen")
        result = subprocess.run(
            [os.path.join(self.bindir, "glyphorix-render-reference"), gcs, path, str(zoom),
             "1" if grid else "0", multicolor], env=env, capture_output=True, text=True,
            timeout=30)
        if result.returncode != 0:
            raise Failure(f"render reference failed: {result.stderr.strip()}")
        return Picture(path)

    def close(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait(5)


def pattern_set(work, name, rows_from=4, seed=12):
    """A native file whose characters from cell row rows_from on hold random bytes (something a
    screenshot can be matched against); the rows above stay empty for drawing."""
    rng = random.Random(seed)
    data = bytearray(2048)
    for char in range(rows_from * 32, 256):
        for line in range(8):
            data[char * 8 + line] = rng.randrange(256)
    raw = os.path.join(work, name + ".bin")
    with open(raw, "wb") as f:
        f.write(data)
    return raw


def info(session, path):
    out = {}
    for line in session.cli("info", path).splitlines():
        key, _, value = line.partition(":")
        out[key.strip()] = value.strip()
    return out


def set_zoom(session, window, zoom):
    # From any zoom down to 1, then up: the keys of Zoom Out and Zoom In.
    session.keys(window, *(["ctrl+comma"] * 16 + ["ctrl+period"] * (zoom - 1)))


def find_grid(session, ref, name):
    """The screen position of the grid's picture origin, from a screenshot."""
    for attempt in range(10):
        screen = session.screenshot(f"{name}-{attempt}")
        # A row of the random lower half, left of its middle, where nothing overlays it.
        origin = locate(screen, ref, ref.width // 8, ref.height * 5 // 8)
        if origin:
            return screen, origin
        session.settle(0.5)
    raise Failure(f"the grid's picture is not on the screen (see {session.work}/{name}-*.ppm)")


def expect_same(screen, ref, origin, x0, y0, x1, y1, what):
    bad = mismatches(screen, ref, origin, x0, y0, x1, y1)
    if bad:
        x, y, got, want = bad[0]
        raise Failure(f"{what}: {len(bad)} pixels differ from the renderer, first at grid "
                      f"({x}, {y}): screen {got}, renderer {want}")


# --- the cases ---

def case_multicolor_zoom_grid(session):
    raw = pattern_set(session.work, "pattern")
    gcs = os.path.join(session.work, "pattern.gcs")
    session.cli("convert", raw, gcs)
    proc, window = session.start_glyphorix(gcs)
    # Real keys: Multicolor on, zoom 4, Grid on.
    session.keys(window, "ctrl+m")
    set_zoom(session, window, ZOOM)
    session.keys(window, "ctrl+g")
    ref = session.reference(gcs, "reference", ZOOM, True, "1")
    screen, origin = find_grid(session, ref, "shown")
    # Everything visible of the picture except the focused block's outline at the top left:
    # the lower half is the random pattern with its multicolor pairs and grid lines.
    expect_same(screen, ref, origin, 0, 4 * 8 * ZOOM, VISIBLE_W, VISIBLE_H,
                "multicolor at zoom 4 with grid")
    # Multicolor on marks the set modified, as any change the file keeps.
    session.keys(window, "ctrl+s")
    session.settle(1.0)
    if info(session, gcs).get("multicolor") not in ("1", "yes", "true", "on"):
        raise Failure(f"saved set is not multicolor: {info(session, gcs)}")


def case_pen_stroke(session):
    raw = pattern_set(session.work, "pattern")
    gcs = os.path.join(session.work, "stroke.gcs")
    session.cli("convert", raw, gcs)
    before = int(info(session, gcs)["set-pixels"])
    proc, window = session.start_glyphorix(gcs)
    set_zoom(session, window, ZOOM)
    ref = session.reference(gcs, "reference", ZOOM, False, "0")
    screen, (ox, oy) = find_grid(session, ref, "before")
    # The Pen, then one stroke along display row 12 from x 40 to x 79 (the empty upper half).
    session.keys(window, "e")
    y = oy + 12 * ZOOM + ZOOM // 2
    x0, x1 = ox + 40 * ZOOM + ZOOM // 2, ox + 79 * ZOOM + ZOOM // 2
    session.xdo("mousemove", "--sync", x0, y)
    session.xdo("mousedown", 1)
    for x in range(x0, x1 + 1, ZOOM * 3):
        session.xdo("mousemove", "--sync", x, y)
    session.xdo("mousemove", "--sync", x1, y)
    session.xdo("mouseup", 1)
    session.xdo("mousemove", "--sync", ox + 200 * ZOOM, oy + 2 * ZOOM)  # off the stroke
    session.settle()
    screen = session.screenshot("after")
    for dx in range(40, 80):
        for sx, sy in ((dx * ZOOM, 12 * ZOOM), (dx * ZOOM + ZOOM - 1, 12 * ZOOM + ZOOM - 1)):
            got = screen.pixel(ox + sx, oy + sy)
            if got != WHITE:
                raise Failure(f"stroke pixel ({dx}, 12) shows {got}, not white")
    for dx in (38, 81):
        if screen.pixel(ox + dx * ZOOM + 1, oy + 12 * ZOOM + 1) != BLACK:
            raise Failure(f"pixel ({dx}, 12) beside the stroke is painted")
    session.keys(window, "ctrl+s")
    session.settle(1.0)
    after = int(info(session, gcs)["set-pixels"])
    if after != before + 40:
        raise Failure(f"saved file has {after} set pixels, expected {before} + 40")
    out = os.path.join(session.work, "stroke.raw")
    session.cli("convert", gcs, out, "--to", "raw")
    data = open(out, "rb").read()
    # Display row 12 is line 4 of cell row 1; cells 5..9 of that row are characters 37..41.
    for char in range(37, 42):
        if data[char * 8 + 4] != 0xFF:
            raise Failure(f"character {char} line 4 is {data[char * 8 + 4]:#04x}, not $ff")
    # And what the window shows now is what the renderer makes of the saved file.
    ref = session.reference(gcs, "saved", ZOOM, False, "0")
    expect_same(screen, ref, (ox, oy), 40, 0, VISIBLE_W, VISIBLE_H, "after the stroke")


def case_clipboard_between_instances(session):
    source = os.path.join(session.work, "source.gcs")
    target = os.path.join(session.work, "target.gcs")
    session.cli("convert", pattern_set(session.work, "source", seed=1), source)
    session.cli("convert", pattern_set(session.work, "target", seed=2), target)
    # The pasting program runs before the copy, so what it knew of the clipboard at start-up
    # must be renewed by the other process's change.
    proc_b, window_b = session.start_glyphorix(target)
    # Copy in one program: the focused block, moved from the top left down to cell (0, 5).
    proc_a, window_a = session.start_glyphorix(source)
    session.keys(window_a, *(["Down"] * 5), "ctrl+c")
    # Paste in the other: Paste, then a real click on cell (3, 5) places it there: on the cell's
    # top left pixel, where the block goes whether it is placed by pixels or by cells. (Row 5 is
    # the last one wholly visible at zoom 4 in a new window; below it lies the horizontal scroll
    # bar, where a click places nothing.)
    set_zoom(session, window_b, ZOOM)
    ref = session.reference(target, "target", ZOOM, False, "0")
    screen, (ox, oy) = find_grid(session, ref, "target")
    session.keys(window_b, "ctrl+v")
    cell = 8 * ZOOM
    session.xdo("mousemove", "--sync", ox + 3 * cell + ZOOM // 2, oy + 5 * cell + ZOOM // 2)
    session.settle(0.3)
    session.xdo("click", 1)
    session.settle()
    session.keys(window_b, "ctrl+s")
    session.settle(1.0)
    raw = {}
    for name, path in (("source", source), ("target", target)):
        raw[name] = os.path.join(session.work, name + ".raw")
        session.cli("convert", path, raw[name], "--to", "raw")
    copied = open(raw["source"], "rb").read()[(5 * 32 + 0) * 8:][:8]
    before = open(os.path.join(session.work, "target.bin"), "rb").read()
    after = open(raw["target"], "rb").read()
    pasted = (5 * 32 + 3) * 8
    if after[pasted:pasted + 8] != copied:
        raise Failure(f"cell (3, 5) holds {after[pasted:pasted + 8].hex()}, "
                      f"copied was {copied.hex()}")
    if after[:pasted] + after[pasted + 8:] != before[:pasted] + before[pasted + 8:]:
        raise Failure("the paste changed more than the one character")


def case_keys_after_menu_and_dialog(session):
    raw = pattern_set(session.work, "pattern")
    gcs = os.path.join(session.work, "keys.gcs")
    session.cli("convert", raw, gcs)
    before = int(info(session, gcs)["set-pixels"])
    proc, window = session.start_glyphorix(gcs)
    set_zoom(session, window, ZOOM)
    ref = session.reference(gcs, "reference", ZOOM, False, "0")
    screen, (ox, oy) = find_grid(session, ref, "before")

    def key(k):
        # Straight to the X server: no click and no focus request in between, so the keys go
        # where the program itself left the keyboard.
        session.xdo("key", "--clearmodifiers", k)
        time.sleep(0.1)

    # A menu opened with the mouse and closed with Escape; then a tool key (the Pen) and a
    # click in the empty upper half paint one pixel.
    (x, y, _, _), _ = session.geometry(window)
    session.xdo("mousemove", "--sync", x + 20, y + 10)
    session.xdo("click", 1)  # the File menu
    session.settle()
    key("Escape")
    session.settle()
    key("e")
    session.xdo("mousemove", "--sync", ox + 20 * ZOOM + ZOOM // 2, oy + 10 * ZOOM + ZOOM // 2)
    session.xdo("click", 1)
    session.settle()
    # The Options dialog from the keyboard, closed with Escape; then Ctrl+M at once.
    key("alt+t")
    session.settle(0.3)
    key("o")
    session.settle()
    key("Escape")
    session.settle()
    key("ctrl+m")
    key("ctrl+s")
    session.settle(1.0)
    saved = info(session, gcs)
    if saved.get("multicolor") not in ("1", "yes", "true", "on"):
        raise Failure(f"Ctrl+M after the dialog closed did not reach the document: {saved}")
    if int(saved["set-pixels"]) != before + 1:
        raise Failure(f"the Pen key after the menu closed: {saved['set-pixels']} set pixels, "
                      f"expected {before} + 1")
    # A set opened through the file dialog takes Ctrl+M at once as well.
    second = os.path.join(session.work, "second.gcs")
    session.cli("convert", raw, second)
    key("ctrl+o")
    session.settle(1.0)
    session.xdo("type", "--delay", "20", second)
    key("Return")
    session.settle(1.0)
    key("ctrl+m")
    key("ctrl+s")
    session.settle(1.0)
    if info(session, second).get("multicolor") not in ("1", "yes", "true", "on"):
        raise Failure("Ctrl+M in the window just opened did not reach it")


def case_edge_scroll(session):
    # A Pen drag from the top left of the grid at zoom 16 goes on past the right edge; the
    # pointer is held at the edge and every move there scrolls one cell (8 pixels) further, so
    # the stroke along the empty top row grows by 8 pixels with every move. Two runs with
    # different numbers of moves tell that apart from the program's own moves of the pointer.
    raw = pattern_set(session.work, "pattern")
    strokes = {}
    for moves in (2, 4):
        gcs = os.path.join(session.work, f"edge{moves}.gcs")
        session.cli("convert", raw, gcs)
        before = int(info(session, gcs)["set-pixels"])
        proc, window = session.start_glyphorix(gcs)
        set_zoom(session, window, ZOOM)
        ref = session.reference(gcs, "reference", ZOOM, False, "0")
        _, (ox, oy) = find_grid(session, ref, f"edge{moves}")
        set_zoom(session, window, 16)
        session.keys(window, "e")
        (x, _, width, _), _ = session.geometry(window)
        session.xdo("mousemove", "--sync", ox + 8, oy + 8)
        session.xdo("mousedown", 1)
        for i in range(moves):
            session.xdo("mousemove", "--sync", x + width + 40 + i, oy + 8)
            session.settle(0.3)
        session.xdo("mouseup", 1)
        session.settle()
        session.keys(window, "ctrl+s")
        session.settle(1.0)
        strokes[moves] = int(info(session, gcs)["set-pixels"]) - before
        session.quit_glyphorix(proc, window)
    if strokes[4] - strokes[2] != 2 * 8:
        raise Failure(f"strokes of {strokes[2]} and {strokes[4]} pixels: two more moves past "
                      f"the edge scrolled {(strokes[4] - strokes[2]) / 8:g} cells, not 2")


# The floating windows: title, and the key of their command in the Tools menu.
FLOATING = (("Tools", "t"), ("Colors", "c"), ("Effects", "e"), ("Preview", "p"))


def floating_positions(session, proc):
    """Where each floating window's client area lies on the screen."""
    positions = {}
    for name, _ in FLOATING:
        window = session.wait_for_window(proc, f"^{name}", f"the {name} window", 10)
        (x, y, _, _), _ = session.geometry(window)
        positions[name] = (x, y)
    return positions


def case_window_placement(session):
    # A fresh start: the floating windows shown through their menu commands.
    proc, window = session.start_glyphorix()
    for name, key in FLOATING:
        session.keys(window, "alt+t", key)
        session.wait_for_window(proc, f"^{name}", f"the {name} window", 10)
    session.settle()
    for run in range(3):
        # Places of the frames' top-left corners, new ones in every run, clear of the main
        # window's status bar (where the focusing click goes) and of each other.
        places = {"Tools": (40 + 47 * run, 560 + 31 * run),
                  "Colors": (330 + 53 * run, 30 + 29 * run),
                  "Effects": (1000 + 41 * run, 640 + 37 * run),
                  "Preview": (600 + 37 * run, 910 + 23 * run)}
        for name, (fx, fy) in places.items():
            moved = session.find_window(proc, f"^{name}")
            session.move_window(moved, fx, fy)
            (x, y, _, _), (dx, dy) = session.geometry(moved)
            if (x - dx, y - dy) != (fx, fy):
                raise Failure(f"run {run}: the {name} window went to {(x - dx, y - dy)}, "
                              f"not to {(fx, fy)}")
        expected = floating_positions(session, proc)
        session.quit_glyphorix(proc, window)
        proc, window = session.start_glyphorix()
        session.settle()
        got = floating_positions(session, proc)
        wrong = [f"{name} at {got[name]}, was {expected[name]}" for name, _ in FLOATING
                 if got[name] != expected[name]]
        if wrong:
            raise Failure(f"after restart {run + 1} the floating windows moved: "
                          + "; ".join(wrong))
    session.quit_glyphorix(proc, window)


def case_titles(session):
    proc, window = session.start_glyphorix()
    seen = [("main window", session.title(window),
             "Glyphorix 0.35 Beta - C64 Character Set Editor - Fennoway")]
    for name, key in FLOATING:
        session.keys(window, "alt+t", key)
        shown = session.wait_for_window(proc, f"^{name}", f"the {name} window", 10)
        seen.append((name, session.title(shown), name))

    def dialog(name, *keys):
        session.keys(window, *keys)
        shown = session.wait_for_window(proc, f"^{re.escape(name)}", f"the {name} dialog", 10)
        session.settle(0.3)
        seen.append((name, session.title(shown), name))
        # Escape goes to where the program put the keyboard: the dialog.
        session.xdo("key", "Escape")
        deadline = time.time() + 10
        while session.find_window(proc, f"^{re.escape(name)}"):
            if time.time() > deadline:
                raise Failure(f"the {name} dialog did not close on Escape")
            time.sleep(0.2)
        session.settle(0.3)

    dialog("Options", "alt+t", "o")
    dialog("Tip of the day", "alt+h", "t")
    session.keys(window, "ctrl+n")  # Copy Text needs a document
    dialog("Enter Text to Copy", "ctrl+alt+t")
    wrong = [f"{what}: {got!r}, expected {want!r}" for what, got, want in seen if got != want]
    if wrong:
        raise Failure("titles differ: " + "; ".join(wrong))


def case_tip_of_the_day(session):
    # The main window well away from the middle of the screen, the tip switched on.
    session.write_preferences("[Tips]\nShowAtStartup=1\n"
                              "[Forms]\nMain\\Left=20\nMain\\Top=40\n"
                              "Main\\Width=640\nMain\\Height=480\n")
    proc, window = session.start_glyphorix()
    # No click, key or focus request: the tip comes by itself.
    tip = session.wait_for_window(proc, "^Tip of the day", "the tip of the day", 15)
    session.settle()
    (x, y, width, height), (dx, dy) = session.geometry(tip)
    screen_w, screen_h = map(int, session.xdo("getdisplaygeometry").split())
    centre = (x + width // 2, y + height // 2)
    # The frame is centred; its title bar and borders put the client area off by at most
    # their size.
    slack = max(dx, dy) + 4
    if abs(centre[0] - screen_w // 2) > slack or abs(centre[1] - screen_h // 2) > slack:
        (mx, my, mw, mh), _ = session.geometry(window)
        raise Failure(f"the tip's middle is at {centre}, not at the screen's middle "
                      f"{(screen_w // 2, screen_h // 2)} (the main window's middle is "
                      f"{(mx + mw // 2, my + mh // 2)})")
    session.xdo("key", "Escape")
    deadline = time.time() + 10
    while session.find_window(proc, "^Tip of the day"):
        if time.time() > deadline:
            raise Failure("the tip of the day did not close on Escape")
        time.sleep(0.2)


def case_preview(session):
    # The preview at 2:1 (from the preferences), opened from the Tools menu beside a document
    # window at zoom 1, which shows the whole picture: its outline then lies in the margin around
    # the preview's picture, and every pixel of the picture can be compared.
    scale = 2
    session.write_preferences(QUIET_START + "[Forms]\nPreview\\Left=20\nPreview\\Top=900\n"
                              "Preview\\Width=580\nPreview\\Height=240\n"
                              f"Preview\\Scale={scale}\n")
    raw = pattern_set(session.work, "pattern")
    gcs = os.path.join(session.work, "preview.gcs")
    session.cli("convert", raw, gcs)
    proc, window = session.start_glyphorix(gcs)
    set_zoom(session, window, 1)
    session.keys(window, "alt+t", "p")
    preview = session.wait_for_window(proc, "^Preview", "the Preview window", 10)
    session.settle()
    grid_ref = session.reference(gcs, "grid", 1, False, "0")
    _, (ox, oy) = find_grid(session, grid_ref, "before")
    # The Pen, one stroke along display row 12 from x 40 to x 79 in the document window.
    session.keys(window, "e")
    y = oy + 12
    session.xdo("mousemove", "--sync", ox + 40, y)
    session.xdo("mousedown", 1)
    for x in range(ox + 40, ox + 80, 3):
        session.xdo("mousemove", "--sync", x, y)
    session.xdo("mousemove", "--sync", ox + 79, y)
    session.xdo("mouseup", 1)
    session.xdo("mousemove", "--sync", ox + 200, oy + 150)  # off both windows' pictures
    session.settle()
    session.keys(window, "ctrl+s")
    session.settle(1.0)
    ref = session.reference(gcs, "saved", scale, False, "0")
    screen, origin = find_grid(session, ref, "after")
    (px, py, pw, ph), _ = session.geometry(preview)
    if not (px <= origin[0] and origin[0] + ref.width <= px + pw and py <= origin[1] and
            origin[1] + ref.height <= py + ph):
        raise Failure(f"the picture at 2:1 lies at {origin}, not inside the Preview window "
                      f"{(px, py, pw, ph)}")
    expect_same(screen, ref, origin, 0, 0, ref.width, ref.height, "the preview after the stroke")
    # The stroke is in it: white along row 12, columns 40..79.
    for dx in (40, 60, 79):
        got = screen.pixel(origin[0] + dx * scale, origin[1] + 12 * scale)
        if got != WHITE:
            raise Failure(f"the preview shows {got} at stroke pixel ({dx}, 12), not white")


# --- the floating windows under a window manager, on screens of several sizes ---

FLOATING_SECTIONS = (("Tools", "Tool"), ("Colors", "Color"), ("Effects", "Effects"),
                     ("Preview", "Preview"))


def need_wm(session):
    if not session.wm:
        raise Failure("this case needs a window manager (--wm openbox)")


def root_cardinals(session, name):
    out = session.run("xprop", "-root", name)
    return [int(v) for v in re.findall(r"-?\d+", out.split("=", 1)[1])] if "=" in out else []


def work_area(session):
    """The screen's available area as the window manager says it: (x, y, width, height)."""
    values = root_cardinals(session, "_NET_WORKAREA")
    if len(values) < 4:
        raise Failure("the window manager names no _NET_WORKAREA")
    return tuple(values[:4])


def frame_of(session, window):
    """The window's frame on the screen, (left, top, right, bottom) exclusive, from its client
    area and _NET_FRAME_EXTENTS."""
    (x, y, width, height), _ = session.geometry(window)
    out = session.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
    ext = [int(v) for v in re.findall(r"\d+", out.split("=", 1)[1])] if "=" in out else [0] * 4
    left, right, top, bottom = ext[:4]
    return (x - left, y - top, x + width + right, y + height + bottom)


def inside(frame, area):
    ax, ay, aw, ah = area
    return ax <= frame[0] and ay <= frame[1] and frame[2] <= ax + aw and frame[3] <= ay + ah


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def window_ids(text):
    return [int(v, 16) for v in re.findall(r"0x[0-9a-fA-F]+", text)]


def viewable(session, window):
    return "IsViewable" in session.run("xwininfo", "-id", str(window))


def show_floating(session, proc, window):
    """The four floating windows shown through their Tools menu commands; their ids by title."""
    shown = {}
    for name, key in FLOATING:
        session.keys(window, "alt+t", key)
        shown[name] = session.wait_for_window(proc, f"^{name}$", f"the {name} window", 10)
    session.settle()
    return shown


def check_floating_stacking(session, proc, window, shown, when):
    for name, w in shown.items():
        state = session.run("xprop", "-id", str(w), "_NET_WM_STATE")
        if "_NET_WM_STATE_ABOVE" in state:
            raise Failure(f"{when}: the {name} window stays above every window: {state.strip()}")
        transient = window_ids(session.run("xprop", "-id", str(w), "WM_TRANSIENT_FOR"))
        if transient != [int(window)]:
            raise Failure(f"{when}: the {name} window is transient for {transient}, not for "
                          f"the main window {int(window):#x}")
    # A modal dialog of the program comes above all of them.
    session.keys(window, "alt+h", "a")
    about = session.wait_for_window(proc, "^About$", "the About box", 10)
    session.settle()
    stacking = window_ids(session.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING"))
    if int(about) not in stacking:
        raise Failure(f"{when}: the About box is not in the window manager's stacking list")
    under = [name for name, w in shown.items()
             if int(w) in stacking and stacking.index(int(w)) > stacking.index(int(about))]
    if under:
        raise Failure(f"{when}: the About box is stacked below {', '.join(under)}")
    session.xdo("key", "Escape")
    deadline = time.time() + 10
    while session.find_window(proc, "^About$"):
        if time.time() > deadline:
            raise Failure(f"{when}: the About box did not close on Escape")
        time.sleep(0.2)
    session.settle()
    # Minimized, the main window takes its floating windows with it; restored, they come back.
    session.xdo("windowminimize", "--sync", window)
    session.settle(1.0)
    still = [name for name, w in shown.items() if viewable(session, w)]
    if still:
        raise Failure(f"{when}: with the main window minimized, {', '.join(still)} still show")
    session.xdo("windowactivate", "--sync", window)
    session.settle(1.0)
    gone = [name for name, w in shown.items() if not viewable(session, w)]
    if gone:
        raise Failure(f"{when}: with the main window restored, {', '.join(gone)} did not come "
                      "back")
    session.focused = None


def case_floating_stacking(session):
    need_wm(session)
    # Shown from the Tools menu, then left open for the next start, where they come back from
    # the preferences before the main window is on the screen.
    proc, window = session.start_glyphorix()
    shown = show_floating(session, proc, window)
    check_floating_stacking(session, proc, window, shown, "shown from the menu")
    session.quit_glyphorix(proc, window)
    proc, window = session.start_glyphorix()
    shown = {name: session.wait_for_window(proc, f"^{name}$", f"the {name} window", 10)
             for name, _ in FLOATING}
    session.settle()
    check_floating_stacking(session, proc, window, shown, "open at the start")


def check_on_screen(session, proc, window, shown, what):
    area = work_area(session)
    main = frame_of(session, window)
    problems = []
    if not inside(main, area):
        problems.append(f"the main window's frame {main} is not inside the work area {area}")
    frames = {}
    for name, w in shown.items():
        f = frame_of(session, w)
        if not inside(f, area):
            problems.append(f"the {name} window's frame {f} is not inside the work area {area}")
        for other, g in frames.items():
            if overlap(f, g):
                problems.append(f"the {name} window {f} covers the {other} window {g}")
        frames[name] = f
    if problems:
        raise Failure(f"{what}: " + "; ".join(problems))
    return main, frames


def case_first_start(session):
    need_wm(session)
    proc, window = session.start_glyphorix()
    shown = show_floating(session, proc, window)
    main, frames = check_on_screen(session, proc, window, shown, "at the first start")
    (mx, my, mw, mh), _ = session.geometry(window)
    area = work_area(session)
    # The designed place and size stay where they fit.
    if area[2] >= 1920 and (mw, mh) != (787, 608):
        raise Failure(f"on {session.screen} the main window is {mw} x {mh}, not 787 x 608")
    # Beside the main window, or inside its client area along its right edge.
    client = (mx, my, mx + mw, my + mh)
    for name, f in frames.items():
        if overlap(f, main) and not (client[0] <= f[0] and client[1] <= f[1] and
                                     f[2] <= client[2] and f[3] <= client[3]):
            raise Failure(f"the {name} window {f} lies across the main window's frame {main}")


def case_first_run(session):
    # Nothing stored at all: the very first run opens a new set at the largest zoom step that
    # shows all of it in the main window, and the Tools and Colors windows beside it.
    need_wm(session)
    os.remove(os.path.join(session.env["XDG_CONFIG_HOME"], "Fennoway", "Glyphorix.conf"))
    proc, window = session.start_glyphorix()
    tip = session.wait_for_window(proc, "^Tip of the day", "the tip of the day", 15)
    session.focus(tip)
    session.xdo("key", "Escape")
    shown = {name: session.wait_for_window(proc, f"^{name}$", f"the {name} window", 10)
             for name in ("Tools", "Colors")}
    session.settle()
    main, frames = check_on_screen(session, proc, window, shown, "at the first run")
    for name, f in frames.items():
        if overlap(f, main):
            raise Failure(f"the {name} window {f} lies over the main window {main}")
    (_, _, mw, mh), _ = session.geometry(window)
    session.quit_glyphorix(proc, window)
    # The zoom the document was given is the one kept for the next new document.
    with open(os.path.join(session.env["XDG_CONFIG_HOME"], "Fennoway", "Glyphorix.conf")) as f:
        stored = f.read()
    match = re.search(r"^Zoom=(\d+)$", stored, re.M)
    if not match:
        raise Failure("no zoom was stored after the first run")
    zoom = int(match.group(1))
    steps = [1, 2, 3, 4, 6, 8, 12, 16]
    if zoom not in steps or zoom == 1 and mw > 600:
        raise Failure(f"the first document came at zoom {zoom} in a {mw} x {mh} main window")
    if 256 * zoom > mw or 64 * zoom > mh:
        raise Failure(f"zoom {zoom} does not show the whole set in a {mw} x {mh} main window")
    bigger = steps[min(steps.index(zoom) + 1, len(steps) - 1)]
    if bigger != zoom and 256 * bigger + 8 < mw - 40 and 64 * bigger + 8 < mh - 120:
        raise Failure(f"zoom {bigger} would also show the whole set in a {mw} x {mh} window, "
                      f"but the first document came at {zoom}")


def case_zoom_at_pointer(session):
    # The wheel zooms around the pointer: a pixel of the random lower half under the pointer at
    # zoom 4 is still under it, the very same pixel, after one turn up, which is the step to
    # zoom 6; with the view held at its top left it would have moved a third of the way towards
    # the grid's corner.
    raw = pattern_set(session.work, "pattern")
    gcs = os.path.join(session.work, "zoom.gcs")
    session.cli("convert", raw, gcs)
    proc, window = session.start_glyphorix(gcs)
    set_zoom(session, window, 4)
    ref4 = session.reference(gcs, "reference4", 4, False, "0")
    _, (ox, oy) = find_grid(session, ref4, "zoom4")
    px, py = 60, 40
    at = (ox + px * 4 + 2, oy + py * 4 + 2)
    session.pointer_to(*at)
    session.settle(0.3)
    session.xdo("click", 4)
    session.settle()
    ref6 = session.reference(gcs, "reference6", 6, False, "0")
    origin = None
    for attempt in range(10):
        screen = session.screenshot(f"zoom6-{attempt}")
        # A row segment just left of the pointer, which shows whatever the view scrolled to.
        origin = locate(screen, ref6, px * 6 - 48, py * 6 + 3, 40)
        if origin:
            break
        session.settle(0.5)
    if not origin:
        raise Failure(f"the zoom 6 picture is not on the screen (see {session.work}/zoom6-*.ppm)")
    under = ((at[0] - origin[0]) / 6, (at[1] - origin[1]) / 6)
    if abs(under[0] - (px + 0.5)) > 4.5 or abs(under[1] - (py + 0.5)) > 4.5:
        raise Failure(f"after the wheel the pointer is over pixel {under[0]:.1f}, "
                      f"{under[1]:.1f}, not near {px}, {py}")
    # The readout under the pointer names the same pixel as before: the view starts inside a
    # cell where that needs it.
    if (math.floor(under[0]), math.floor(under[1])) != (px, py):
        raise Failure(f"after the wheel the pointer is over pixel {math.floor(under[0])}, "
                      f"{math.floor(under[1])}, not {px}, {py}")
    session.quit_glyphorix(proc, window)


def case_restore_from_larger(session):
    need_wm(session)
    # As a 1920 x 1080 desktop left them: a large main window, the floating windows along the
    # right and bottom of that screen.
    session.write_preferences(
        QUIET_START + "[Forms]\n"
        "Main\\Left=200\nMain\\Top=150\nMain\\Width=1500\nMain\\Height=880\n"
        "Tool\\Left=1660\nTool\\Top=80\nTool\\Visible=1\n"
        "Color\\Left=1660\nColor\\Top=330\nColor\\Visible=1\n"
        "Effects\\Left=1600\nEffects\\Top=720\nEffects\\Visible=1\n"
        "Preview\\Left=40\nPreview\\Top=1000\nPreview\\Width=500\nPreview\\Height=200\n"
        "Preview\\Visible=1\n")
    proc, window = session.start_glyphorix()
    shown = {name: session.wait_for_window(proc, f"^{name}$", f"the {name} window", 10)
             for name, _ in FLOATING}
    session.settle()
    area = work_area(session)
    main = frame_of(session, window)
    bad = []
    if not inside(main, area):
        bad.append(f"the main window's frame {main}")
    for name, w in shown.items():
        f = frame_of(session, w)
        if not inside(f, area):
            bad.append(f"the {name} window's frame {f}")
    if bad:
        raise Failure(f"not inside the work area {area}: " + "; ".join(bad))
    (_, _, pw, ph), _ = session.geometry(shown["Preview"])
    if (pw, ph) != (500, 200):
        raise Failure(f"the Preview came back {pw} x {ph}, not in its size 500 x 200")
    # Maximized when left so: quit maximized, start again.
    (x, y, width, _), (_, dy) = session.geometry(window)
    session.pointer_to(x + width // 2, y - dy // 2)
    session.xdo("click", "--repeat", 2, "--delay", 80, 1)
    session.focused = None
    session.settle(1.0)
    if "_NET_WM_STATE_MAXIMIZED_VERT" not in session.run("xprop", "-id", str(window),
                                                         "_NET_WM_STATE"):
        raise Failure("the main window could not be maximized for the test")
    session.quit_glyphorix(proc, window)
    proc, window = session.start_glyphorix()
    session.settle()
    state = session.run("xprop", "-id", str(window), "_NET_WM_STATE")
    if "_NET_WM_STATE_MAXIMIZED_VERT" not in state or "MAXIMIZED_HORZ" not in state:
        raise Failure(f"the main window left maximized came back as {state.strip()}")


def case_preview_scale(session):
    need_wm(session)
    # The Preview open at its first size and at 1:1, beside a document at zoom 1; the user picks
    # 3:1 in its Scale box (Alt+S gives the box the focus through its label, then the arrow
    # keys). The window must grow until the whole picture shows at 3:1, without scroll bars.
    scale = 3
    session.write_preferences(QUIET_START + "[Forms]\nPreview\\Left=40\nPreview\\Top=300\n"
                              "Preview\\Width=300\nPreview\\Height=140\nPreview\\Scale=1\n"
                              "Preview\\Visible=1\n")
    raw = pattern_set(session.work, "pattern")
    gcs = os.path.join(session.work, "scale.gcs")
    session.cli("convert", raw, gcs)
    proc, window = session.start_glyphorix(gcs)
    set_zoom(session, window, 1)
    preview = session.wait_for_window(proc, "^Preview$", "the Preview window", 10)
    session.settle()
    (_, _, w0, h0), _ = session.geometry(preview)
    if w0 >= 256 * scale:
        raise Failure(f"the Preview opened {w0} x {h0}, already wide enough for 3:1")
    session.keys(preview, "alt+s", "Down", "Down")
    session.settle(1.0)
    (px, py, pw, ph), _ = session.geometry(preview)
    ref = session.reference(gcs, "at3", scale, False, "0")
    screen, origin = find_grid(session, ref, "scaled")
    if not (px <= origin[0] and origin[0] + ref.width <= px + pw and py <= origin[1] and
            origin[1] + ref.height <= py + ph):
        raise Failure(f"the picture at 3:1 lies at {origin}, not wholly inside the Preview "
                      f"window {(px, py, pw, ph)} (it was {w0} x {h0})")
    expect_same(screen, ref, origin, 0, 0, ref.width, ref.height, "the preview at 3:1")


CASES = {
    "pen_stroke": case_pen_stroke,
    "multicolor_zoom_grid": case_multicolor_zoom_grid,
    "clipboard_between_instances": case_clipboard_between_instances,
    "keys_after_menu_and_dialog": case_keys_after_menu_and_dialog,
    "edge_scroll": case_edge_scroll,
    "window_placement": case_window_placement,
    "titles": case_titles,
    "tip_of_the_day": case_tip_of_the_day,
    "preview": case_preview,
    "floating_stacking": case_floating_stacking,
    "first_start": case_first_start,
    "first_run": case_first_run,
    "zoom_at_pointer": case_zoom_at_pointer,
    "restore_from_larger": case_restore_from_larger,
    "preview_scale": case_preview_scale,
}
# The screen window's cases live beside this script, built on its helpers.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_cases  # noqa: E402

CASES.update(screen_cases.cases(argparse.Namespace(**globals())))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--bin", required=True)
    parser.add_argument("--wm", choices=["openbox"],
                        help="run under this window manager, started on the case's own screen")
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder")
    parser.add_argument("--screen", default="1600x1200", help="the screen's size, WxH")
    args = parser.parse_args()
    needed = ("Xvfb", "xdotool", "import", "xprop", "xwininfo") + ((args.wm,) if args.wm else ())
    for tool in needed:
        if not shutil.which(tool):
            print(f"e2e: {tool} is not installed; skipped")
            return 0
    work = tempfile.mkdtemp(prefix="glyphorix-e2e-")
    session = Session(os.path.abspath(args.bin), work, args.wm, args.screen)
    name = args.case + (f" under {args.wm}" if args.wm else "") + f" at {args.screen}"

    def stop(signum, frame):
        raise Failure("stopped after the time limit")

    signal.signal(signal.SIGALRM, stop)
    signal.alarm(150)
    try:
        session.start_x()
        CASES[args.case](session)
        print(f"e2e: {name} passed")
        return 0
    except (Failure, subprocess.TimeoutExpired, OSError, KeyError, ValueError) as e:
        print(f"e2e: {name} FAILED: {e}")
        args.keep = True
        return 1
    finally:
        signal.alarm(0)
        session.close()
        if args.keep:
            print(f"e2e: files kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
