/*
 * Each edit builds a changed copy of the set and swaps the shared pointer to it, so other holders
 * of the old pointer keep the old tiles. Edits of one existing tile go through EditTile with a
 * lambda that reports whether it changed anything. Adding and deleting make their own copies,
 * because they can start without a set or end without one.
 */
#include "editing/TileEdits.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Runs `edit` on a copy of tile t's set and puts the copy in place when it changed something.
bool EditTile(TSharedTileSet& tiles, int t, const std::function<bool(TTileSet&, TTile&)>& edit) {
  if (!tiles || t < 0 || t >= tiles->Count()) return false;
  auto changed = std::make_shared<TTileSet>(*tiles);
  // A false result drops the copy, so `tiles` keeps the very same pointer, not merely equal
  // contents.
  if (!edit(*changed, changed->Tiles[size_t(t)])) return false;
  tiles = std::move(changed);
  return true;
}

}  // namespace

std::string AddTileFromCells(TSharedTileSet& tiles, TCharsetViewMode mode, int left, int top,
                             int right, int bottom) {
  const int width = right - left + 1, height = bottom - top + 1;
  if (width < 1 || height < 1) return "no block of characters is selected";
  if (width > kTileMaxSide || height > kTileMaxSide)
    return "a tile is at most 10 x 10 characters, the block is " + std::to_string(width) + " x " +
           std::to_string(height);
  // Only a set that holds tiles fixes the size; an empty one takes the block's size below.
  if (tiles && tiles->Count() && (tiles->Width != width || tiles->Height != height))
    return "the set's tiles are " + std::to_string(tiles->Width) + " x " +
           std::to_string(tiles->Height) + " characters, the block is " + std::to_string(width) +
           " x " + std::to_string(height);
  if (tiles && tiles->Count() >= kTileMaxCount) return "the set has 65536 tiles already";
  auto changed = tiles ? std::make_shared<TTileSet>(*tiles) : std::make_shared<TTileSet>();
  changed->Width = width;
  changed->Height = height;
  // The size goes in before BlankTile is called, since the loop below writes width * height cells,
  // row by row, into the tile it returns.
  TTile tile = changed->BlankTile();
  // Cells past the last column or row wrap round to the first, which keeps the lookup inside the
  // display.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      tile.Cells[size_t(y) * width + x] =
          uint8_t(CharacterAtCell(mode, (left + x) % kCellColumns, (top + y) % kCellRows));
  changed->Tiles.push_back(std::move(tile));
  tiles = std::move(changed);
  return "";
}

bool DeleteTile(TSharedTileSet& tiles, int t) {
  if (!tiles || t < 0 || t >= tiles->Count()) return false;
  if (tiles->Count() == 1) {
    tiles = nullptr;
    return true;
  }
  auto changed = std::make_shared<TTileSet>(*tiles);
  changed->Tiles.erase(changed->Tiles.begin() + t);
  tiles = std::move(changed);
  return true;
}

bool MoveTile(TSharedTileSet& tiles, int from, int to) {
  // EditTile checks `from` but knows nothing of `to`, so that range is checked here.
  if (!tiles || from == to || to < 0 || to >= tiles->Count()) return false;
  return EditTile(tiles, from, [&](TTileSet& set, TTile&) {
    auto& v = set.Tiles;
    // Rotating just the span between the two places keeps the others in order: with tiles a b c, 0
    // to 2 gives b c a, and 2 to 0 gives c a b.
    if (from < to)
      std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else
      std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    return true;
  });
}

bool SetTileCell(TSharedTileSet& tiles, int t, int x, int y, uint8_t code) {
  // EditTile checks only t. Without the check on x, x == Width would land in the first cell of the
  // next row.
  if (!tiles || x < 0 || y < 0 || x >= tiles->Width || y >= tiles->Height) return false;
  return EditTile(tiles, t, [&](TTileSet& set, TTile& tile) {
    uint8_t& cell = tile.Cells[size_t(y) * set.Width + x];
    if (cell == code) return false;
    cell = code;
    return true;
  });
}

bool RenameTile(TSharedTileSet& tiles, int t, const std::string& name) {
  std::string clean = name;
  // Zero bytes go before the cut, so they don't use up the length limit, and the comparison below
  // sees the name as it would be stored.
  clean.erase(std::remove(clean.begin(), clean.end(), '\0'), clean.end());
  clean = clean.substr(0, kTileNameMax);
  return EditTile(tiles, t, [&](TTileSet&, TTile& tile) {
    if (tile.Name == clean) return false;
    tile.Name = clean;
    return true;
  });
}

bool SetTileTag(TSharedTileSet& tiles, int t, uint8_t tag) {
  return EditTile(tiles, t, [&](TTileSet&, TTile& tile) {
    if (tile.Tag == tag) return false;
    tile.Tag = tag;
    return true;
  });
}
