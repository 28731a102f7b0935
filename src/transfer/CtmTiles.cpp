/*
 * Carries tiles between a CharPad project, which keeps them in flat parallel lists, and a tile
 * set, which holds one object per tile. TileSetOfProject and PutTileSet are the two directions and
 * share one cell order, tile after tile. CheckedTileMap derives a map from the screen's blocks and
 * lets it through only when no block is left unmatched.
 */
#include "transfer/CtmTiles.h"

#include <algorithm>

#include "document/FileIO.h"

TSharedTileSet TileSetOfProject(const TCtmProject& p, int first, int count) {
  const int tiles = p.TileCount();
  if (tiles == 0 || tiles > kTileMaxCount || p.TileWidth > kTileMaxSide ||
      p.TileHeight > kTileMaxSide)
    return nullptr;
  auto set = std::make_shared<TTileSet>();
  set->Width = p.TileWidth;
  set->Height = p.TileHeight;
  set->ColoredPerTile = p.Coloring == cpcPerTile;
  const size_t cells = size_t(p.TileWidth) * p.TileHeight;
  set->Tiles.resize(size_t(tiles));
  for (size_t t = 0; t < size_t(tiles); ++t) {
    TTile& tile = set->Tiles[t];
    tile.Cells.resize(cells);
    for (size_t k = 0; k < cells; ++k) {
      // Signed arithmetic lets characters below first fail the range test: with first 5 and count
      // 256, cell 260 becomes 255 and cell 0 gives -5, stored as 0. The cast loses nothing while
      // count is at most 256.
      const int c = p.TileCells[t * cells + k] - first;
      tile.Cells[k] = c >= 0 && c < count ? uint8_t(c) : 0;
    }
    if (set->ColoredPerTile && t < p.TileColors.size()) tile.Color = p.TileColors[t] & 0x0F;
    if (t < p.TileTags.size()) tile.Tag = p.TileTags[t];
    if (t < p.TileNames.size()) {
      std::string name = p.TileNames[t];
      // Zero bytes go before the cut, so they don't use up any of the kTileNameMax characters.
      name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
      tile.Name = name.substr(0, kTileNameMax);
    }
  }
  return set;
}

void PutTileSet(const TTileSet& set, TCtmProject& p) {
  p.TilesOn = true;
  p.TileWidth = set.Width;
  p.TileHeight = set.Height;
  p.TileCells.clear();
  p.TileColors.clear();
  p.TileTags.clear();
  p.TileNames.clear();
  for (const TTile& tile : set.Tiles) {
    p.TileCells.insert(p.TileCells.end(), tile.Cells.begin(), tile.Cells.end());
    if (set.ColoredPerTile) p.TileColors.push_back(tile.Color);
    p.TileTags.push_back(tile.Tag);
    p.TileNames.push_back(tile.Name);
  }
  if (set.ColoredPerTile) p.Coloring = cpcPerTile;
}

TTileMap CheckedTileMap(const TCharScreen& screen, const TTileSet& set, const std::string& what) {
  TTileMap map = TileMapOf(screen, set);
  const int bad = map.FirstUnmatched();
  if (bad >= 0)
    throw EFileError(what + ": the screen is a map of " + std::to_string(set.Width) + " x " +
                     std::to_string(set.Height) + " tiles, but its " +
                     map.BlockName(bad, set.Width, set.Height) + " matches no tile");
  return map;
}
