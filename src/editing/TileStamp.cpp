/*
 * Stamping and the question whether a stamp would change anything share one loop in PutTile, so
 * the two answers can't drift apart. Stamping and picking both snap the given cell to the tile
 * grid first, so any cell of a block stands for the whole block.
 */
#include "editing/TileStamp.h"

#include "document/TileMap.h"

namespace {
// Compares the cells the tile would put with the screen's, writing them when `screen` is given.
bool PutTile(const TCharScreen& shown, TCharScreen* screen, const TTileSet& set, int t, int x,
             int y, const std::array<uint8_t, 256>& colors) {
  if (t < 0 || t >= set.Count()) return false;
  const TTileGrid grid = TileGridFor(shown, set);
  // The corner can be negative: with 2 x 3 tiles on a grid starting at (1, 2), cell (0, 1) snaps
  // to (-1, -1), hence the Contains test for each cell below.
  const int left = SnapToGrid(x, set.Width, grid.Left), top = SnapToGrid(y, set.Height, grid.Top);
  bool changed = false;
  for (int ty = 0; ty < set.Height; ++ty)
    for (int tx = 0; tx < set.Width; ++tx) {
      if (!shown.Contains(left + tx, top + ty)) continue;
      const uint8_t code = set.At(t, tx, ty);
      const TScreenCell next{
          code, set.ColoredPerTile ? uint8_t(set.Tiles[size_t(t)].Color & 15) : colors[code]};
      if (shown.At(left + tx, top + ty) == next) continue;
      // Without a target the first difference settles the answer.
      if (!screen) return true;
      screen->At(left + tx, top + ty) = next;
      changed = true;
    }
  return changed;
}
}  // namespace

bool StampTile(TCharScreen& screen, const TTileSet& set, int t, int x, int y,
               const std::array<uint8_t, 256>& colors) {
  // The same screen is read and written; this works because the grid is found before the first
  // write and each cell is compared before it is replaced.
  return PutTile(screen, &screen, set, t, x, y, colors);
}

bool StampTileChanges(const TCharScreen& screen, const TTileSet& set, int t, int x, int y,
                      const std::array<uint8_t, 256>& colors) {
  return PutTile(screen, nullptr, set, t, x, y, colors);
}

int TileAtCell(const TCharScreen& screen, const TTileSet& set, int x, int y) {
  if (!screen.Contains(x, y)) return -1;
  const TTileGrid grid = TileGridFor(screen, set);
  return MatchTileBlock(screen, set, SnapToGrid(x, set.Width, grid.Left),
                        SnapToGrid(y, set.Height, grid.Top));
}
