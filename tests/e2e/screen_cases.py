"""The real-display cases of the screen window, for e2e.py: a character stamped along a drag and
a word typed with the Text tool, with the real mouse and keyboard, checked against the saved
file's screen codes and against the Qt-free screen renderer's picture of the saved file
(glyphorix-screen-reference).

cases(e2e) gives e2e.py the cases, built on its own helpers (its Session, Picture, Failure).
"""
import os
import random
import struct
import subprocess

COLUMNS, ROWS = 40, 25
ZOOM = 2  # the screen window's zoom when it opens
BLANK_ROWS = 8  # rows of spaces at the top, where the case stamps and types
STAMP_ROW, STAMP_FROM, STAMP_TO = 2, 3, 9  # cells (3..9, 2) stamped by one drag
TEXT_AT = (5, 5)
WORD = "glyph"  # a lower-case word types the screen codes of the C64's upper-case letters
WORD_CODES = [ord(c) - ord("a") + 1 for c in WORD]
TOOLS = ["Stamp", "Pick", "Line", "Rectangle", "Filled Rectangle", "Fill", "Text", "Select"]


def screen_file(e2e, session, name):
    """A native file: every character random except 32 (the space, empty), and a 40 x 25 screen
    whose top rows are spaces and whose lower rows show random characters in random colors
    (something a screenshot can be matched against)."""
    rng = random.Random(29)
    data = bytearray(rng.randrange(256) for _ in range(2048))
    data[32 * 8:33 * 8] = bytes(8)
    raw = os.path.join(session.work, name + ".bin")
    with open(raw, "wb") as f:
        f.write(data)
    gcs = os.path.join(session.work, name + ".gcs")
    session.cli("convert", raw, gcs)
    codes = bytearray([32]) * (COLUMNS * ROWS)
    colors = bytearray([14]) * (COLUMNS * ROWS)
    for i in range(BLANK_ROWS * COLUMNS, COLUMNS * ROWS):
        codes[i] = rng.choice([c for c in range(256) if c != 32])
        colors[i] = rng.randrange(16)
    part = struct.pack("<HHB", COLUMNS, ROWS, 6) + codes + colors
    with open(gcs, "ab") as f:
        f.write(b"GXP1" + b"SCRN" + struct.pack("<I", len(part)) + part)
    return gcs


def screen_reference(e2e, session, gcs, name):
    path = os.path.join(session.work, name + ".ppm")
    result = subprocess.run([os.path.join(session.bindir, "glyphorix-screen-reference"), gcs,
                             path, str(ZOOM)], capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise e2e.Failure(f"screen reference failed: {result.stderr.strip()}")
    return e2e.Picture(path)


def find_screen(e2e, session, ref, name):
    """Where the screen's picture lies on the screen, found through its random lower rows."""
    for attempt in range(10):
        shot = session.screenshot(f"{name}-{attempt}")
        at = e2e.locate(shot, ref, 8, (BLANK_ROWS + 2) * 8 * ZOOM)
        if at:
            return shot, at
        session.settle(0.5)
    raise e2e.Failure(f"the screen's picture is not on the screen (see {session.work}/{name}-*)")


def checked_tool(shot, y, x0, x1):
    """The checked tool button on row y of the toolbar, between x0 and x1: the leftmost long run
    of pixels unlike the toolbar's own color (the other buttons show only their captions'
    letters, short runs with the toolbar's color between them; the zoom box comes after the
    tools)."""
    row = [shot.pixel(x, y) for x in range(x0, x1)]
    background = max(set(row), key=row.count)
    start = None
    for i, color in enumerate(row + [background]):
        if color != background and start is None:
            start = i
        elif color == background and start is not None:
            if i - start >= 20:
                return x0 + start, x0 + i
            start = None
    return x0, x0


def choose_tool(e2e, session, window, origin, tool):
    """Clicks the screen window's toolbar from Stamp, button after button, up to `tool`: each
    click just right of the checked button checks the next one."""
    (x, y, width, _), _ = session.geometry(window)
    row = (y + origin[1]) // 2  # the middle of the toolbar, above the grid
    away = (origin[0] + 8, origin[1] + BLANK_ROWS * 8 * ZOOM - 4)  # a blank cell, no button
    left, right = checked_tool(session.screenshot("tools-0"), row, x, x + width)
    for step in range(1, TOOLS.index(tool) + 1):
        session.pointer_to(right + 4, row)
        session.xdo("click", 1)
        session.pointer_to(*away)
        session.settle(0.3)
        new_left, new_right = checked_tool(session.screenshot(f"tools-{step}"), row, x,
                                           x + width)
        if new_left <= left:
            raise e2e.Failure(f"the click right of the checked tool button did not check "
                              f"{TOOLS[step]} (see {session.work}/tools-{step}.ppm)")
        left, right = new_left, new_right


def cell_middle(origin, col, row):
    return origin[0] + col * 8 * ZOOM + 4 * ZOOM, origin[1] + row * 8 * ZOOM + 4 * ZOOM


def case_screen_stamp_and_text(e2e, session):
    gcs = screen_file(e2e, session, "level")
    proc, main_window = session.start_glyphorix(gcs)
    # A file with a screen opens its screen window by itself.
    window = session.wait_for_window(proc, "^Screen - ", "the screen window")
    session.settle()
    ref = screen_reference(e2e, session, gcs, "reference")
    session.focus(window)
    _, origin = find_screen(e2e, session, ref, "before")
    # Stamp (the tool a screen window starts with): one drag along a row with the left button
    # puts the focused character, 0, in the paint color into every cell it crosses.
    session.pointer_to(*cell_middle(origin, STAMP_FROM, STAMP_ROW))
    session.xdo("mousedown", 1)
    for col in range(STAMP_FROM, STAMP_TO + 1):
        session.xdo("mousemove", "--sync", *cell_middle(origin, col, STAMP_ROW))
    session.xdo("mouseup", 1)
    # Text: a click puts the cursor, the keys type screen codes.
    choose_tool(e2e, session, window, origin, "Text")
    session.pointer_to(*cell_middle(origin, *TEXT_AT))
    session.xdo("click", 1)
    session.settle(0.3)
    session.xdo("type", "--delay", "60", WORD)
    session.settle()
    shot = session.screenshot("after")
    # Saved from the main window, as the user saves.
    session.keys(main_window, "ctrl+s")
    session.settle(1.0)
    out = os.path.join(session.work, "level-screen.bin")
    session.cli("convert", gcs, out, "--part", "screen")
    codes = open(out, "rb").read()
    stamped = [codes[STAMP_ROW * COLUMNS + c] for c in range(STAMP_FROM - 1, STAMP_TO + 2)]
    if stamped != [32] + [0] * (STAMP_TO - STAMP_FROM + 1) + [32]:
        raise e2e.Failure(f"the stamped row holds {stamped}, not character 0 in cells "
                          f"{STAMP_FROM}..{STAMP_TO} between spaces")
    at = TEXT_AT[1] * COLUMNS + TEXT_AT[0]
    typed = list(codes[at:at + len(WORD) + 1])
    if typed != WORD_CODES + [32]:
        raise e2e.Failure(f"the typed cells hold {typed}, not {WORD_CODES} and a space")
    # What the window showed is what the Qt-free renderer makes of the saved screen, over every
    # cell the window shows.
    ref = screen_reference(e2e, session, gcs, "saved")
    (x, y, width, height), _ = session.geometry(window)
    x1 = min(ref.width, x + width - origin[0])
    y1 = min(ref.height, y + height - origin[1])
    shown_rows = y1 // (8 * ZOOM)
    if shown_rows <= TEXT_AT[1] or x1 < 8 * ZOOM * (STAMP_TO + 1):
        raise e2e.Failure(f"the screen window shows only {x1} x {y1} px of the screen")
    e2e.expect_same(shot, ref, origin, 0, 0, x1, y1, "the screen after stamping and typing")


def cases(e2e):
    return {"screen_stamp_and_text": lambda session: case_screen_stamp_and_text(e2e, session)}
