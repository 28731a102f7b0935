#include "editing/ScreenCells.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool Put(TCharScreen& screen, int x, int y, TScreenCell cell) {
  if (!screen.Contains(x, y) || screen.At(x, y) == cell) return false;
  screen.At(x, y) = cell;
  return true;
}

}  // namespace

int LineCells(TCharScreen& screen, int x0, int y0, int x1, int y1, TScreenCell cell) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy, changed = 0;
  for (;;) {
    changed += Put(screen, x0, y0, cell);
    if (x0 == x1 && y0 == y1) return changed;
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
  if (seed == cell) return 0;
  // A stack of cells to visit, each pushed once its cell is written, so it never grows past the
  // screen's cell count.
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(x, y);
  screen.At(x, y) = cell;
  int changed = 1;
  while (!stack.empty()) {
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

int ScreenCodeOfKey(char32_t c) {
  if (c == U'@') return 0;
  if (c >= U'a' && c <= U'z') return int(c - U'a') + 1;
  if (c >= U'A' && c <= U'Z') return int(c - U'A') + 65;
  if (c == U'[') return 27;
  if (c == U'\u00A3') return 28;
  if (c == U']') return 29;
  if (c == U'^') return 30;
  if (c >= U' ' && c <= U'?') return int(c);
  return -1;
}
