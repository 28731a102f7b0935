#include "editing/TileStamp.h"

namespace {
// Compares the cells the tile would put with the screen's, writing them when `screen` is given.
bool PutTile(const TCharScreen& shown, TCharScreen* screen, const TTileSet& set, int t, int x,
             int y, const std::array<uint8_t, 256>& colors) {
  if (t < 0 || t >= set.Count()) return false;
  const int left = SnapToTile(x, set.Width), top = SnapToTile(y, set.Height);
  bool changed = false;
  for (int ty = 0; ty < set.Height; ++ty)
    for (int tx = 0; tx < set.Width; ++tx) {
      if (!shown.Contains(left + tx, top + ty)) continue;
      const uint8_t code = set.At(t, tx, ty);
      const TScreenCell next{
          code, set.ColoredPerTile ? uint8_t(set.Tiles[size_t(t)].Color & 15) : colors[code]};
      if (shown.At(left + tx, top + ty) == next) continue;
      if (!screen) return true;
      screen->At(left + tx, top + ty) = next;
      changed = true;
    }
  return changed;
}
}  // namespace

bool StampTile(TCharScreen& screen, const TTileSet& set, int t, int x, int y,
               const std::array<uint8_t, 256>& colors) {
  return PutTile(screen, &screen, set, t, x, y, colors);
}

bool StampTileChanges(const TCharScreen& screen, const TTileSet& set, int t, int x, int y,
                      const std::array<uint8_t, 256>& colors) {
  return PutTile(screen, nullptr, set, t, x, y, colors);
}

int TileAtCell(const TCharScreen& screen, const TTileSet& set, int x, int y) {
  if (!screen.Contains(x, y)) return -1;
  const int left = SnapToTile(x, set.Width), top = SnapToTile(y, set.Height);
  if (!screen.Contains(left + set.Width - 1, top + set.Height - 1)) return -1;
  for (int t = 0; t < set.Count(); ++t) {
    bool same = true;
    for (int ty = 0; ty < set.Height && same; ++ty)
      for (int tx = 0; tx < set.Width && same; ++tx)
        same = screen.At(left + tx, top + ty).Code == set.At(t, tx, ty);
    if (same) return t;
  }
  return -1;
}
