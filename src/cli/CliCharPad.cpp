/*
 * Turns a loaded CharPad project, or a document that came from other input, into the info lines
 * and byte streams the command line writes. CheckCharPadOptions rejects option mixes that make no
 * sense. The byte functions then prefer the project in TLoaded when there is one, and fall back to
 * the document otherwise. They return vectors and write no file themselves, so an error thrown on
 * the way leaves no partial data behind here. The print functions write straight to the given
 * stream.
 */
#include "cli/CliCharPad.h"

#include <algorithm>

#include "document/Materials.h"
#include "document/TileMap.h"
#include "transfer/CharPadImport.h"
#include "transfer/CtmParts.h"

namespace {

// The project as the options want it: cut to --keep-chars when given.
TCtmProject ProjectOf(const TLoaded& loaded, const TCliOptions& o) {
  // Dereferences loaded.CharPad, so callers test it first. The result is a copy, which lets them
  // change it without touching the loaded project.
  const TCtmProject& p = loaded.CharPad->Project;
  return o.KeepChars ? KeepCtmCharacters(p, o.KeepChars->first, o.KeepChars->second) : p;
}

}  // namespace

void PrintCharPadProject(const TCharPadProject& p, FILE* out) {
  // p.Coloring is used as an index into this table, so the order of the strings must follow its
  // values.
  static const char* const colorings[] = {"global", "per tile", "per character"};
  const TCtmProject& project = p.Project;
  std::fprintf(out, "format: ctm %s\n", CtmVersionName(p.Version).c_str());
  std::fprintf(out, "ctm-version: %s\n", CtmVersionName(p.Version).c_str());
  std::fprintf(out, "mode: %s\n", project.Multicolor() ? "text multicolor" : "text hi-res");
  std::string kept;
  // The range is named when the kept characters don't start at 0 or are fewer than could be kept.
  // 300 characters with 40-295 kept give ", 40-295 imported", the last number being 40 + 256 - 1.
  // With 0-255 kept the second branch applies, and a project of 254 kept whole gets no note.
  if (p.FirstKept != 0 || p.KeptCount < std::min(p.CharacterCount, 256))
    kept = ", " + std::to_string(p.FirstKept) + "-" +
           std::to_string(p.FirstKept + p.KeptCount - 1) + " imported";
  else if (p.CharacterCount > 256)
    kept = ", the first 256 imported";
  std::fprintf(out, "characters: %d%s\n", p.CharacterCount, kept.c_str());
  std::fprintf(out, "coloring: %s\n", colorings[p.Coloring]);
  if (p.TileCount)
    std::fprintf(out, "tiles: %d of %d x %d\n", p.TileCount, p.TileWidth, p.TileHeight);
  else
    std::fprintf(out, "tiles: none\n");
  std::fprintf(out, "map: %d x %d %s\n", p.MapWidth, p.MapHeight,
               project.TilesOn ? "tiles" : "characters");
  std::fprintf(out, "materials: %s\n", p.HasMaterials ? "yes" : "no");
}

void PrintDocumentTiles(const TCharsetDocument& doc, FILE* out) {
  // An empty tile set counts as none, so the code below has a single pointer to test.
  const TTileSet* tiles = doc.Tiles && doc.Tiles->Count() ? doc.Tiles.get() : nullptr;
  if (tiles)
    std::fprintf(out, "tiles: %d of %d x %d\n", tiles->Count(), tiles->Width, tiles->Height);
  if (!doc.Screen || (!tiles && !doc.Screen->TileGrid)) return;
  // The tiles are dereferenced right after this test, so it has to be false when there are none. A
  // screen with a tile grid but no tiles gets its size in characters.
  if (!IsMapOfTiles(*doc.Screen, tiles)) {
    std::fprintf(out, "map: %d x %d characters\n", doc.Screen->Width(), doc.Screen->Height());
    return;
  }
  const TTileMap map = TileMapOf(*doc.Screen, *tiles);
  // A block that matches no tile is stored as -1. The first such block is looked up only when the
  // count is above zero.
  const auto unmatched = std::count(map.Tiles.begin(), map.Tiles.end(), -1);
  std::string note;
  if (unmatched)
    note = " (" + std::to_string(unmatched) +
           (unmatched == 1 ? " block matches" : " blocks match") + " no tile, the first " +
           map.BlockName(map.FirstUnmatched(), tiles->Width, tiles->Height) + ")";
  std::fprintf(out, "map: %d x %d tiles%s\n", map.Width, map.Height, note.c_str());
}

void CheckCharPadOptions(const TCliOptions& o, TOutputFormat to) {
  if (o.CellBytes && !o.Part) throw ECliUsage("--cells applies only with --part");
  // A part is plain data, so only raw bytes, the two formats with a load address and source text
  // can hold it.
  const bool takesPart = to == TOutputFormat::Raw || to == TOutputFormat::PRG ||
                         to == TOutputFormat::P00 || IsSourceFormat(to);
  if (o.Part && !takesPart)
    throw ECliUsage("--part writes raw, prg, p00 or source output, not " +
                    std::string(OutputFormatName(to)));
  if (o.Part && (o.Normalize || o.ScreenData || o.ColorRAM || o.LineColors))
    throw ECliUsage(
        "--normalize, --screen-data, --color-ram and --line-colors do not apply "
        "to --part");
}

std::vector<uint8_t> CharPadProjectBytes(const TCharsetDocument& doc, const TLoaded& loaded,
                                         const TCliOptions& o) {
  if (!loaded.CharPad) return WriteCtmVersion7(CtmProjectOfDocument(doc));
  // A fresh copy of the project keeps what the document doesn't carry over here, including the
  // fourth background color.
  TCtmProject p = ProjectOf(loaded, o);
  // The slot colors and the mode may have been set on the command line.
  p.Backgrounds[0] = doc.GlobalBackgroundColor;
  p.Backgrounds[1] = doc.GlobalColor1;
  p.Backgrounds[2] = doc.GlobalColor2;
  p.Mode = doc.Multicolor ? cdmTextMulticolor : cdmTextHires;
  return WriteCtmVersion7(p);
}

std::vector<uint8_t> CharacterColorBytes(const TCharsetDocument& doc) {
  const TCharacterColors colors = CharacterColors(doc);
  std::vector<uint8_t> bytes(colors.begin(), colors.end());
  // The material goes into the high nibble above the color: material 3 with color 5 gives $35. The
  // OR needs colors that stay within the low nibble, and doc.Materials needs an entry for each
  // color.
  if (HasMaterials(doc))
    for (size_t c = 0; c < bytes.size(); ++c) bytes[c] |= uint8_t(doc.Materials[c] << 4);
  return bytes;
}

std::vector<uint8_t> CharPadPartBytes(const TCharsetDocument& doc, const TLoaded& loaded,
                                      const TCliOptions& o, TOutputFormat to, int startAddress,
                                      const std::vector<uint8_t>& prefix,
                                      const std::string& inputName) {
  // --keep-chars is applied to a project before its part is taken, so the map cells count from the
  // first character kept.
  const std::vector<uint16_t> values = loaded.CharPad
                                           ? CtmPartValues(ProjectOf(loaded, o), *o.Part, inputName)
                                           : DocumentPartValues(doc, *o.Part, inputName);
  const int cellBytes = o.CellBytes.value_or(1);
  // Checked before packing, because one byte can't hold more than 255: 299 would otherwise become
  // 43. Cells are counted from 0 in the message.
  if (cellBytes == 1)
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i] > 255)
        throw ECliUsage("--cells 8: cell " + std::to_string(i) + " of the " + CtmPartName(*o.Part) +
                        " holds " + std::to_string(values[i]) +
                        ", over 255 (--cells 16 writes it)");
  const std::vector<uint8_t> data = CtmPartBytes(values, cellBytes);
  // Source text returns early, so it carries neither the prefix nor a load address.
  if (IsSourceFormat(to)) {
    const std::string label = o.LabelPrefix.value_or("") + CtmPartLabel(*o.Part);
    const std::string text =
        CtmPartSource(data, ExportFormatOf(to), label, o.Segment.value_or(kDefaultSourceSegment));
    return {text.begin(), text.end()};
  }
  std::vector<uint8_t> bytes = prefix;
  if (to == TOutputFormat::PRG || to == TOutputFormat::P00) {
    // The load address is stored low byte first, after the prefix and before the data: $C000
    // becomes $00, $C0.
    bytes.push_back(uint8_t(startAddress));
    bytes.push_back(uint8_t(startAddress >> 8));
  }
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}
