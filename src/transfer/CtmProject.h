#pragma once
// A CharPad project (.ctm) in full, as any format version from 5 to 9 holds it: the characters
// (as many as the file has), their materials and colors, the tiles, the map, and the fields of the
// newer versions that version 7 has no place for, kept as they were read.
//
// The reader checks every block marker, every count against the bytes that are left and that the
// file ends right after the map; whatever does not fit is refused with a message naming the
// version, the block and the offset, never read around. Bitmap projects (display modes 3 and 4)
// are refused: they are not character sets this program shows. Extended color mode projects are
// read as they are: 64 images (or 256, four banks of them) and a map of screen codes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The project's coloring method: what the character color of a cell comes from.
enum TCharPadColoring : uint8_t { cpcGlobal = 0, cpcPerTile = 1, cpcPerCharacter = 2 };

// The display modes of versions 7 to 9 (versions 5 and 6 know only the first two).
enum TCtmDisplayMode : uint8_t {
  cdmTextHires = 0,
  cdmTextMulticolor = 1,
  cdmTextEcm = 2,
  cdmBitmapHires = 3,
  cdmBitmapMulticolor = 4
};

// The version byte of 8.2.
constexpr int kCtmVersion82 = 82;

struct TCtmProject {
  int Version = 7;         // 5, 6, 7, 8, 82 (8.2) or 9
  bool EarlyForm = false;  // version 8 as early 3.x releases wrote it (15-byte header)
  TCtmDisplayMode Mode = cdmTextHires;
  TCharPadColoring Coloring = cpcGlobal;
  std::array<uint8_t, 4> Backgrounds{};  // $D021..$D024
  uint8_t CharacterColor = 0;            // the color RAM value of every cell with global coloring
  // Versions 8 and 9: the header's base cell colors as they stand (3 bytes, 4 in the early form
  // of 8); the character color above is taken from them.
  std::vector<uint8_t> BaseColors;

  std::vector<uint8_t> Characters;  // 8 bytes a character, top row first
  std::vector<uint8_t> Attributes;  // one a character: material high nibble, color low nibble

  bool TilesOn = false;
  bool Expanded = false;  // version 5: every tile has characters of its own, no tile cells stored
  int TileWidth = 0;
  int TileHeight = 0;
  std::vector<uint16_t> TileCells;  // width x height character indices a tile, row by row
  std::vector<uint8_t> TileColors;  // one a tile (color in the low nibble); empty unless per tile
  std::vector<uint8_t> TileTags;    // one a tile; versions 6 and up
  std::vector<std::string> TileNames;

  int MapWidth = 0;
  int MapHeight = 0;
  std::vector<uint16_t> Map;  // tile indices with tiles on, else character indices

  // Version 9 only: none of these has a place in version 7.
  int KeyMap = 0;  // 0..10, the flags' high nibble
  int FlexiWidth = 0;
  int FlexiHeight = 0;
  uint8_t FlexiConfig = 0;

  int CharacterCount() const { return int(Attributes.size()); }
  int TileCount() const {
    return TilesOn && TileWidth && TileHeight ? int(TileCells.size()) / (TileWidth * TileHeight)
                                              : 0;
  }
  bool Multicolor() const { return Mode == cdmTextMulticolor; }
  bool Ecm() const { return Mode == cdmTextEcm; }
  bool HasMaterials() const;

  bool operator==(const TCtmProject&) const = default;
};

// The name a message uses for the version: "5" .. "9", "8.2".
std::string CtmVersionName(int version);

// Reads a project from bytes in memory. Throws EFileError ("Cannot read CharPad project
// \"fileName\": ...") for anything that is not a whole project of a supported version.
TCtmProject ParseCtmProject(const uint8_t* data, size_t size, const std::string& fileName);

// The project as a version 7 file: characters, attributes, colors, tiles with their colors, tags
// and names, and the map. What version 7 cannot hold (version 9's key map and flexi-grid, the
// bitmap base colors) is left out. The project must be one the reader accepts.
std::vector<uint8_t> WriteCtmVersion7(const TCtmProject& project);
