/*
 * Edits whole cells of a character screen and counts the ones that changed. Lines, rectangles,
 * flips and moves write through Put, which skips cells off the screen; the fill checks its
 * neighbors itself. Flips and moves first clip their rectangle, then read from a copy of the
 * screen, because they overwrite cells they still need. The mapping from typed characters to
 * screen codes stands apart and touches no screen.
 */
#include "editing/ScreenCells.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The bounds test comes first so that At is not reached for a cell outside. The result is added up
// as 0 or 1.
bool Put(TCharScreen& screen, int x, int y, TScreenCell cell) {
  if (!screen.Contains(x, y) || screen.At(x, y) == cell) return false;
  screen.At(x, y) = cell;
  return true;
}

}  // namespace

// dy is kept negative, so one error term serves both axes. From (4, 1) to (0, 0), dx = 4, dy = -1
// and err starts at 3; e2 runs 6, 4, 10, 8, and only the 4 is <= dx, so y steps once, between x =
// 3 and x = 2.
int LineCells(TCharScreen& screen, int x0, int y0, int x1, int y1, TScreenCell cell) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy, changed = 0;
  for (;;) {
    changed += Put(screen, x0, y0, cell);
    if (x0 == x1 && y0 == y1) return changed;
    // Taken once, because the first branch changes err and both tests need the old value.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

int RectangleCells(TCharScreen& screen, int x0, int y0, int x1, int y1, TScreenCell cell,
                   bool filled) {
  // Corners may come in any order. The outline is picked inside the full loop, so corner cells are
  // visited once, also when the rectangle is a single row or column.
  const int left = std::min(x0, x1), right = std::max(x0, x1);
  const int top = std::min(y0, y1), bottom = std::max(y0, y1);
  int changed = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (filled || y == top || y == bottom || x == left || x == right)
        changed += Put(screen, x, y, cell);
  return changed;
}

int FillCells(TCharScreen& screen, int x, int y, TScreenCell cell) {
  if (!screen.Contains(x, y)) return 0;
  const TScreenCell seed = screen.At(x, y);
  // A visited cell is known by no longer equaling the seed. If the new cell were the seed,
  // neighbors would push each other without end.
  if (seed == cell) return 0;
  // A stack of cells to visit, each pushed once its cell is written, so it never grows past the
  // screen's cell count.
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(x, y);
  screen.At(x, y) = cell;
  int changed = 1;
  while (!stack.empty()) {
    // A copy, not a reference, since pop_back destroys the element.
    const auto [cx, cy] = stack.back();
    stack.pop_back();
    const int next[4][2] = {{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}};
    for (const auto& n : next)
      if (screen.Contains(n[0], n[1]) && screen.At(n[0], n[1]) == seed) {
        screen.At(n[0], n[1]) = cell;
        ++changed;
        stack.emplace_back(n[0], n[1]);
      }
  }
  return changed;
}

namespace {
// The rectangle clipped to the screen; false when nothing of it is left.
bool Clip(const TCharScreen& screen, int& left, int& top, int& right, int& bottom) {
  // Adjusts the caller's own variables. Corners are not sorted here: left > right counts as empty.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, screen.Width() - 1);
  bottom = std::min(bottom, screen.Height() - 1);
  return left <= right && top <= bottom;
}
}  // namespace

int FlipCells(TCharScreen& screen, int left, int top, int right, int bottom, bool horizontal) {
  if (!Clip(screen, left, top, right, bottom)) return 0;
  const TCharScreen before = screen;
  int changed = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      // left + right - x mirrors within the clipped rectangle: for 1..3, x = 1 reads 3 and the
      // middle column reads itself.
      const int fx = horizontal ? left + right - x : x, fy = horizontal ? y : top + bottom - y;
      changed += Put(screen, x, y, before.At(fx, fy));
    }
  return changed;
}

int MoveCells(TCharScreen& screen, int left, int top, int right, int bottom, int dx, int dy,
              TScreenCell fill) {
  if (!Clip(screen, left, top, right, bottom)) return 0;
  const TCharScreen before = screen;
  // The whole block is cleared before anything is placed; the other way round, the clearing would
  // wipe moved cells where source and target overlap.
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) Put(screen, x, y, fill);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) Put(screen, x + dx, y + dy, before.At(x, y));
  // A cell cleared and given its content back is no change: count against the screen before.
  int changed = 0;
  for (size_t i = 0; i < screen.Cells().size(); ++i)
    changed += screen.Cells()[i] != before.Cells()[i];
  return changed;
}

int ScreenCodeOfKey(char32_t c) {
  if (c == U'@') return 0;
  if (c >= U'a' && c <= U'z') return int(c - U'a') + 1;
  if (c >= U'A' && c <= U'Z') return int(c - U'A') + 65;
  if (c == U'[') return 27;
  if (c == U'\u00A3') return 28;
  if (c == U']') return 29;
  if (c == U'^') return 30;
  if (c >= U' ' && c <= U'?') return int(c);
  // 0 is a real code, that of '@', so failure needs a negative value.
  return -1;
}
