/*
 * Checks a tile set and turns it into the bytes of its file part and back. TilesPart relies on a
 * set that passes IsValidTileSet and writes a seven-byte header, then the tiles one after another,
 * with no cell count, so DecodeTilesPart must know the sides before it can find where a tile ends.
 * The reader checks the remaining size as it goes and leaves colors and names to IsValidTileSet at
 * the end.
 */
#include "document/TileSet.h"

#include "document/CharsetFile.h"

bool IsValidTileSet(const TTileSet& set, std::string* why) {
  // Returns false so each check can fail in one statement; the first fault found is the one
  // reported, and why stays untouched for a valid set.
  auto fail = [&](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  if (set.Width < 1 || set.Width > kTileMaxSide || set.Height < 1 || set.Height > kTileMaxSide)
    return fail("tiles of " + std::to_string(set.Width) + " x " + std::to_string(set.Height) +
                " characters (each side is 1 to 10)");
  if (set.Tiles.empty() || set.Tiles.size() > size_t(kTileMaxCount))
    return fail(std::to_string(set.Tiles.size()) + " tiles (1 to 65536)");
  const size_t cells = size_t(set.Width) * set.Height;
  for (size_t t = 0; t < set.Tiles.size(); ++t) {
    const TTile& tile = set.Tiles[t];
    const std::string which = "tile " + std::to_string(t);
    // Reading a character by y * Width + x and the file part, which stores no cell count, both
    // depend on this exact size.
    if (tile.Cells.size() != cells)
      return fail(which + " has " + std::to_string(tile.Cells.size()) + " cells instead of " +
                  std::to_string(cells));
    if (tile.Color > 15)
      return fail(which + " has the color " + std::to_string(tile.Color) + " (0 to 15)");
    if (tile.Name.size() > kTileNameMax) return fail(which + "'s name is over 32 characters");
    if (tile.Name.find('\0') != std::string::npos) return fail(which + "'s name holds a 0 byte");
  }
  return true;
}

std::optional<TCharsetFilePart> TilesPart(const TSharedTileSet& set) {
  if (!set || set->Tiles.empty()) return std::nullopt;
  std::vector<uint8_t> out = {uint8_t(set->Width), uint8_t(set->Height),
                              uint8_t(set->ColoredPerTile ? 1 : 0)};
  const uint32_t count = uint32_t(set->Tiles.size());
  // Low byte first: 258 tiles are written as 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(count >> (8 * i)));
  for (const TTile& tile : set->Tiles) {
    out.insert(out.end(), tile.Cells.begin(), tile.Cells.end());
    out.push_back(tile.Color);
    out.push_back(tile.Tag);
    const std::string name = tile.Name.substr(0, kTileNameMax);
    out.push_back(uint8_t(name.size()));
    out.insert(out.end(), name.begin(), name.end());
  }
  return TCharsetFilePart{kTilesPartTag, std::move(out)};
}

TTileSet DecodeTilesPart(const TCharsetFilePart& part) {
  const std::vector<uint8_t>& in = part.Data;
  auto fail = [](const std::string& why) -> void {
    throw ECharsetFileException("The tiles part is damaged: " + why);
  };
  if (in.size() < 7) fail("it is cut short in its header");
  TTileSet set;
  set.Width = in[0];
  set.Height = in[1];
  if (in[2] > 1) fail("unknown flags " + std::to_string(in[2]));
  set.ColoredPerTile = in[2] & 1;
  uint32_t count = 0;
  for (int i = 0; i < 4; ++i) count |= uint32_t(in[3 + i]) << (8 * i);
  if (set.Width < 1 || set.Width > kTileMaxSide || set.Height < 1 || set.Height > kTileMaxSide)
    fail("tiles of " + std::to_string(set.Width) + " x " + std::to_string(set.Height) +
         " characters (each side is 1 to 10)");
  // Comes before the reserve below, so a damaged count cannot ask for room for more than 65536
  // tiles.
  if (count < 1 || count > uint32_t(kTileMaxCount))
    fail(std::to_string(count) + " tiles (1 to 65536)");
  const size_t cells = size_t(set.Width) * set.Height;
  size_t at = 7;
  set.Tiles.reserve(count);
  for (uint32_t t = 0; t < count; ++t) {
    // The position is not past the end here, so the unsigned difference cannot wrap. The 3 are
    // color, tag and name length; a tile of 3 x 2 needs at least 9 bytes.
    if (in.size() - at < cells + 3)
      fail("it is cut short in tile " + std::to_string(t) + " of " + std::to_string(count));
    TTile tile;
    tile.Cells.assign(in.begin() + long(at), in.begin() + long(at + cells));
    at += cells;
    tile.Color = in[at++];
    tile.Tag = in[at++];
    const size_t length = in[at++];
    if (in.size() - at < length) fail("it is cut short in the name of tile " + std::to_string(t));
    tile.Name.assign(in.begin() + long(at), in.begin() + long(at + length));
    at += length;
    set.Tiles.push_back(std::move(tile));
  }
  if (at != in.size()) fail(std::to_string(in.size() - at) + " bytes follow the last tile");
  std::string why;
  // Catches what the reading lets through: colors above 15, and names over 32 characters or
  // holding a 0 byte.
  if (!IsValidTileSet(set, &why)) fail(why);
  return set;
}
