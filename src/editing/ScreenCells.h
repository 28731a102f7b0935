#pragma once
// Drawing with characters on a screen: the cell forms of a line, a rectangle and a flood fill,
// and the screen code a typed character stands for. Each writes whole cells (character and color
// RAM) and returns how many it changed; nothing outside the screen is touched.

#include <vector>

#include "document/CharScreen.h"

// Bresenham's line from (x0, y0) to (x1, y1), both ends included.
int LineCells(TCharScreen& screen, int x0, int y0, int x1, int y1, TScreenCell cell);
// The rectangle with corners (x0, y0) and (x1, y1) in any order: its outline, or all of it.
int RectangleCells(TCharScreen& screen, int x0, int y0, int x1, int y1, TScreenCell cell,
                   bool filled);
// The 4-connected cells with the same character and color as (x, y) become `cell`.
int FillCells(TCharScreen& screen, int x, int y, TScreenCell cell);

// The cells of the rectangle (inclusive, clipped to the screen) mirrored left to right
// (horizontal) or top to bottom.
int FlipCells(TCharScreen& screen, int left, int top, int right, int bottom, bool horizontal);
// The cells of the rectangle (inclusive, clipped to the screen) moved by (dx, dy): the cells
// they leave become `fill`, what lands outside the screen is lost.
int MoveCells(TCharScreen& screen, int left, int top, int right, int bottom, int dx, int dy,
              TScreenCell fill = {});

// The C64 screen code of a typed character: '@' 0, letters 1..26 (capitals 65..90, the second
// case of a lower/upper set), '[' 27, '£' 28, ']' 29, '^' 30 (the up arrow), space to '?' as
// they are. -1 for anything else.
int ScreenCodeOfKey(char32_t c);
