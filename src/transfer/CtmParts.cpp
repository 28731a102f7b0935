/*
 * Turns a part of a parsed project or of a native document into 16-bit values, the values into
 * bytes, and the bytes into source text for an assembler or a C compiler. Both value readers give
 * the same shape, so the later steps need not know where a part came from. A separate path cuts a
 * project down to a range of characters and renumbers the cells that name them.
 */
#include "transfer/CtmParts.h"

#include <algorithm>
#include <cstdio>

#include "document/FileIO.h"
#include "transfer/CtmTiles.h"

const char* CtmPartName(TCtmPart part) {
  switch (part) {
    case TCtmPart::Tiles:
      return "tiles";
    case TCtmPart::TileColors:
      return "tile-colors";
    case TCtmPart::Map:
      return "map";
  }
  return "map";
}

const char* CtmPartLabel(TCtmPart part) {
  // The label drops the hyphen, since source would read "tile-colors" as a subtraction and not as
  // one name.
  return part == TCtmPart::TileColors ? "tilecolors" : CtmPartName(part);
}

std::vector<uint16_t> CtmPartValues(const TCtmProject& p, TCtmPart part,
                                    const std::string& fileName) {
  auto refuse = [&](const std::string& why) {
    throw EFileError("CharPad project \"" + fileName + "\" has no " + CtmPartName(part) + ": " +
                     why);
  };
  switch (part) {
    case TCtmPart::Tiles:
      if (!p.TilesOn) refuse("it uses no tiles");
      return p.TileCells;
    case TCtmPart::TileColors:
      if (!p.TilesOn) refuse("it uses no tiles");
      if (p.Coloring != cpcPerTile) refuse("its colors are not given per tile");
      return {p.TileColors.begin(), p.TileColors.end()};
    case TCtmPart::Map:
      return p.Map;
  }
  return {};
}

std::vector<uint16_t> DocumentPartValues(const TCharsetDocument& doc, TCtmPart part,
                                         const std::string& fileName) {
  auto refuse = [&](const std::string& why) {
    throw EFileError("\"" + fileName + "\" has no " + CtmPartName(part) + ": " + why);
  };
  // A set with a count of 0 is treated like no set at all, so both get the same refusal below.
  const TTileSet* tiles = doc.Tiles && doc.Tiles->Count() ? doc.Tiles.get() : nullptr;
  std::vector<uint16_t> values;
  switch (part) {
    case TCtmPart::Tiles:
      if (!tiles) refuse("it has no tiles");
      for (const TTile& tile : tiles->Tiles)
        values.insert(values.end(), tile.Cells.begin(), tile.Cells.end());
      break;
    case TCtmPart::TileColors:
      if (!tiles) refuse("it has no tiles");
      if (!tiles->ColoredPerTile) refuse("its tiles are not colored per tile");
      for (const TTile& tile : tiles->Tiles) values.push_back(tile.Color);
      break;
    case TCtmPart::Map:
      if (!doc.Screen) refuse("it has no screen");
      // tiles can still be null here: the *tiles further down relies on IsMapOfTiles answering no
      // for a null set.
      if (!IsMapOfTiles(*doc.Screen, tiles)) {
        for (const TScreenCell& cell : doc.Screen->Cells()) values.push_back(cell.Code);
        break;
      }
      const TTileMap map = CheckedTileMap(*doc.Screen, *tiles, "\"" + fileName + "\"");
      values.assign(map.Tiles.begin(), map.Tiles.end());
      break;
  }
  return values;
}

std::vector<uint8_t> CtmPartBytes(const std::vector<uint16_t>& values, int cellBytes) {
  std::vector<uint8_t> bytes;
  bytes.reserve(values.size() * size_t(cellBytes));
  for (uint16_t v : values) {
    bytes.push_back(uint8_t(v));
    if (cellBytes == 2) bytes.push_back(uint8_t(v >> 8));
  }
  return bytes;
}

std::string CtmPartSource(const std::vector<uint8_t>& bytes, TExportFormat format,
                          const std::string& label, const std::string& segment) {
  const bool c = format == efC, ca65 = format == efCa65, kick = format == efKickAss;
  const std::string comment = c ? "/*" : kick ? "//" : ";";
  const std::string byte = format == efAcme ? "!byte " : ".byte ";
  std::string out = comment + " Glyphorix: " + label + ", " + std::to_string(bytes.size()) +
                    " bytes" + (c ? " */" : "") + "\n\n";
  // ca65 code gets two names for one address: the plain label for assembly, and the underscored
  // one because cc65 puts an underscore before C names.
  if (ca65) out += ".export " + label + ", _" + label + "\n.segment \"" + segment + "\"\n\n";
  if (c)
    out += "const unsigned char " + label + "[" + std::to_string(bytes.size()) + "] = {\n";
  else
    out += label + (kick || ca65 ? ":" : "") + "\n";
  if (ca65) out += "_" + label + ":\n";
  for (size_t at = 0; at < bytes.size(); at += 16) {
    out += c ? "  " : "  " + byte;
    for (size_t k = at; k < std::min(bytes.size(), at + 16); ++k) {
      char text[8];
      std::snprintf(text, sizeof text, c ? "0x%02x" : "$%02x", bytes[k]);
      out += (k != at ? ", " : "") + std::string(text);
    }
    // In C each line but the last ends in a comma: 37 bytes start lines at 0, 16 and 32, and as 32
    // + 16 is past 37 the third line ends bare.
    out += c && at + 16 < bytes.size() ? ",\n" : "\n";
  }
  if (c) out += "};\n";
  return out;
}

TCtmProject KeepCtmCharacters(const TCtmProject& p, int first, int last) {
  TCtmProject kept = p;
  const int end = std::min(last + 1, p.CharacterCount());
  // A first beyond the end gives an empty range here; without this the copies below would run from
  // a later position to an earlier one.
  first = std::min(first, end);
  kept.Characters.assign(p.Characters.begin() + long(first) * 8,
                         p.Characters.begin() + long(end) * 8);
  kept.Attributes.assign(p.Attributes.begin() + first, p.Attributes.begin() + end);
  // With first 4 and last 8, end is 9: cell 5 becomes 1, while 2 and 9 fall outside and become 0.
  auto moved = [&](uint16_t c) { return uint16_t(c >= first && c < end ? c - first : 0); };
  for (uint16_t& c : kept.TileCells) c = moved(c);
  // With tiles on, the map holds tile numbers, which a cut in the characters does not move.
  if (!kept.TilesOn)
    for (uint16_t& c : kept.Map) c = moved(c);
  return kept;
}
