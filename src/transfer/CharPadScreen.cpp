#include "transfer/CharPadScreen.h"

#include <algorithm>

#include "document/TileSet.h"

namespace {

struct TMapCell {
  int Character;  // in the project's numbering
  int Tile;       // -1 for a map of characters
};

// The project's character and tile under screen cell (x, y).
TMapCell ProjectCellAt(const TCtmProject& p, int x, int y) {
  const bool tiles = p.TilesOn && p.TileWidth > 0 && p.TileHeight > 0;
  const int tw = tiles ? p.TileWidth : 1, th = tiles ? p.TileHeight : 1;
  const uint16_t entry = p.Map[size_t(y / th) * size_t(p.MapWidth) + size_t(x / tw)];
  if (!tiles) return {entry, -1};
  if (entry >= p.TileCount()) return {-1, entry};
  const size_t at = (size_t(entry) * th + size_t(y % th)) * tw + size_t(x % tw);
  return {p.TileCells[at], entry};
}

}  // namespace

std::unique_ptr<TCharScreen> ScreenFromProject(const TCharPadProject& project) {
  const TCtmProject& p = project.Project;
  if (p.MapWidth <= 0 || p.MapHeight <= 0 || p.Map.size() < size_t(p.MapWidth) * p.MapHeight)
    return nullptr;
  const bool tiles = p.TilesOn && p.TileWidth > 0 && p.TileHeight > 0;
  const int width = std::min(p.MapWidth * (tiles ? p.TileWidth : 1), kScreenMaxSide);
  const int height = std::min(p.MapHeight * (tiles ? p.TileHeight : 1), kScreenMaxSide);
  auto screen = std::make_unique<TCharScreen>(width, height);
  screen->Border = project.ScreenColor & 15;
  // The tiles come in as the document's tile set (TileSetOfProject) when it can hold them; the
  // screen then stays a map of them, its blocks beginning at its top-left cell.
  if (tiles && p.TileWidth <= kTileMaxSide && p.TileHeight <= kTileMaxSide &&
      p.TileCount() <= kTileMaxCount)
    screen->TileGrid = TTileGrid{p.TileWidth, p.TileHeight, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const TMapCell cell = ProjectCellAt(p, x, y);
      const int kept = cell.Character - project.FirstKept;
      // In ECM a map cell is a screen code, its bank included, also in a project of only the 64
      // images: it goes to the screen as it is when the image it shows was kept.
      const bool shown = project.Ecm ? kept >= 0 && kept < 256 && (kept & 63) < project.KeptCount
                                     : kept >= 0 && kept < project.KeptCount;
      const int code = shown ? kept : 0;
      uint8_t color = project.CharacterColorOf(code);
      if (p.Coloring == cpcPerTile && cell.Tile >= 0 && size_t(cell.Tile) < p.TileColors.size())
        color = p.TileColors[size_t(cell.Tile)] & 15;
      screen->At(x, y) = {uint8_t(code), color};
    }
  return screen;
}
