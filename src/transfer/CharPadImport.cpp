/*
 * Moves CharPad projects into a character set document and back, and does the same for plain color
 * files. On the way in, bytes pass through ParseCtmProject, KeepCharPadCharacters cuts out a range
 * of at most 256 characters, and ApplyCharPadProject writes the result into the document. The
 * document holds colors per cell rather than per character, so the code translates with
 * CharacterAtCell, whose answer depends on the view mode; that mode must be set before colors are
 * applied or collected.
 */
#include "transfer/CharPadImport.h"

#include <algorithm>
#include <cstring>

#include "document/FileIO.h"
#include "transfer/CharPadScreen.h"
#include "transfer/CtmExport.h"
#include "transfer/CtmTiles.h"

// The file is read in full by ParseCtmProject; here only the characters a document holds are
// taken from it, with their colors.

namespace {

[[noreturn]] void FailFile(const std::string& fileName, const std::string& why) {
  throw EFileError("Cannot read CharPad project \"" + fileName + "\": " + why);
}

// Whether map cell i shows only characters in [first, end). In ECM a cell's code may name any
// bank of a kept image.
bool CellKept(const TCtmProject& p, size_t i, int first, int end) {
  // With the range 0 to 10 in ECM, code 73 folds to 73 & 63 = 9 and counts as kept, while 74 folds
  // to 10 and does not.
  auto kept = [&](int c) {
    if (p.Ecm()) return c >= first && c - first < 256 && ((c - first) & 63) < end - first;
    return c >= first && c < end;
  };
  // Without tiles a map entry is itself a character code. With tiles it is a tile number whose
  // cells lie together in TileCells: tile 3 of 2 x 2 cells covers entries 12 to 15, and one
  // character outside the range rejects it.
  if (!p.TilesOn) return kept(p.Map[i]);
  const size_t size = size_t(p.TileWidth) * p.TileHeight;
  const size_t tile = p.Map[i];
  for (size_t k = 0; k < size; ++k)
    if (!kept(p.TileCells[tile * size + k])) return false;
  return true;
}

}  // namespace

uint8_t TCharPadProject::CharacterColorOf(int c) const {
  // The fold can still end past the kept characters: with KeptCount 10, c = 73 becomes 9 and may
  // use its own attribute, but c = 74 becomes 10 and gets CharacterColor.
  if (Ecm && c >= KeptCount) c &= 63;  // a project of 64 items colors each bank alike
  if (Coloring == cpcPerCharacter && c >= 0 && c < KeptCount) return Attributes[size_t(c)] & 0x0F;
  return CharacterColor & 0x0F;
}

TCharPadProject KeepCharPadCharacters(const TCtmProject& project, const TCharPadKeep& keep,
                                      const std::string& fileName) {
  const int count = project.CharacterCount();
  // First is known not to be negative when the difference is taken, so it cannot overflow. The
  // limit of 256 also bounds the copies below, whose targets hold 256 characters.
  if (keep.First < 0 || keep.Last < keep.First || keep.Last - keep.First >= 256)
    FailFile(fileName, "characters " + std::to_string(keep.First) + "-" +
                           std::to_string(keep.Last) + " are no range of 1 to 256 characters");
  if (keep.First >= count)
    FailFile(fileName, "character " + std::to_string(keep.First) +
                           " is not in the project (it has " + std::to_string(count) + ")");
  TCharPadProject p;
  p.Version = project.Version;
  p.CharacterCount = count;
  p.FirstKept = keep.First;
  // A range running past the project's end is shortened: 200 to 455 in a project of 300 keeps
  // min(456, 300) - 200 = 100. The check above makes the result at least 1.
  p.KeptCount = std::min(keep.Last + 1, count) - keep.First;
  std::memcpy(p.Characters.data(), project.Characters.data() + size_t(keep.First) * 8,
              size_t(p.KeptCount) * 8);
  std::memcpy(p.Attributes.data(), project.Attributes.data() + keep.First, size_t(p.KeptCount));
  p.ScreenColor = project.Backgrounds[0];
  p.MultiColor1 = project.Backgrounds[1];
  p.MultiColor2 = project.Backgrounds[2];
  p.CharacterColor = project.CharacterColor;
  p.Coloring = project.Coloring;
  p.Multicolor = project.Multicolor();
  p.Ecm = project.Ecm();
  p.Background4 = project.Backgrounds[3];
  p.HasMaterials = project.HasMaterials();
  p.TileCount = project.TileCount();
  if (p.TileCount) {
    p.TileWidth = project.TileWidth;
    p.TileHeight = project.TileHeight;
  }
  p.HasMap = true;
  p.MapWidth = project.MapWidth;
  p.MapHeight = project.MapHeight;
  for (size_t i = 0; i < project.Map.size(); ++i)
    if (!CellKept(project, i, p.FirstKept, p.FirstKept + p.KeptCount)) ++p.MapCellsNotKept;
  p.Project = project;
  return p;
}

bool IsCharPadFile(const std::string& fileName) {
  return LowerExtension(fileName) == ".ctm";
}

bool HasCharPadSignature(const uint8_t* data, size_t size) {
  return size >= 3 && std::memcmp(data, "CTM", 3) == 0;
}

TCharPadProject ParseCharPadProject(const uint8_t* data, size_t size, const std::string& fileName,
                                    const TCharPadKeep& keep) {
  return KeepCharPadCharacters(ParseCtmProject(data, size, fileName), keep, fileName);
}

TCharPadProject ReadCharPadFile(const std::string& fileName, const TCharPadKeep& keep) {
  // Asking for one byte more than the limit lets the size test tell a file of exactly 64 MiB,
  // which passes, from a longer one.
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName, kMaxCharPadFileSize + 1);
  if (bytes.size() > kMaxCharPadFileSize) FailFile(fileName, "the file is larger than 64 MiB");
  return ParseCharPadProject(bytes.data(), bytes.size(), fileName, keep);
}

void ApplyCharPadProject(TCharsetDocument& doc, const TCharPadProject& project) {
  doc.UnpackCharset(project.Characters);
  for (int col = 0; col < kCellColumns; ++col)
    for (int row = 0; row < kCellRows; ++row)
      doc.ColorRAM[CellIndex(col, row)] =
          project.CharacterColorOf(CharacterAtCell(doc.ViewMode(), col, row));
  doc.SetSlotColor(0, project.ScreenColor & 0x0F);
  doc.SetSlotColor(1, project.MultiColor1 & 0x0F);
  doc.SetSlotColor(2, project.MultiColor2 & 0x0F);
  doc.D024 = project.Background4 & 0x0F;
  doc.Multicolor = project.Multicolor;
  doc.SetEcm(project.Ecm);
  // A multicolor project colored character by character is made for the C64 screen, where each
  // character's color decides whether its cells are hi-res or multicolor; the rule shows it so.
  // With one color for all (or per tile) the cells are shown as multicolor throughout, as always.
  doc.C64ColorRule = project.Multicolor && project.Coloring == cpcPerCharacter;
  doc.Screen = ScreenFromProject(project);
  // Writing all 256 entries keeps materials of the earlier set from lingering past KeptCount. An
  // attribute of 0x35 gives material 3.
  for (int c = 0; c < 256; ++c)
    doc.Materials[size_t(c)] = c < project.KeptCount ? project.Attributes[size_t(c)] >> 4 : 0;
  doc.Tiles = TileSetOfProject(project.Project, project.FirstKept, project.KeptCount);
  // Stays last so that no step above can leave the document marked as changed.
  doc.ClearModified();
}

TCharPadProject ImportCharPadFile(TCharsetDocument& doc, const std::string& fileName,
                                  const TCharPadKeep& keep) {
  // Reading comes first because a refused file throws here, before the document has been touched.
  const TCharPadProject project = ReadCharPadFile(fileName, keep);
  ApplyCharPadProject(doc, project);
  return project;
}

TCharacterColors CharacterColors(const TCharsetDocument& doc) {
  TCharacterColors colors{};
  for (int col = 0; col < kCellColumns; ++col)
    for (int row = 0; row < kCellRows; ++row)
      colors[size_t(CharacterAtCell(doc.ViewMode(), col, row))] =
          doc.ColorRAM[CellIndex(col, row)] & 0x0F;
  return colors;
}

bool ApplyCharacterColors(TCharsetDocument& doc, const uint8_t* colors, size_t count) {
  count = std::min(count, kColorFileSize);
  bool changed = false;
  for (int col = 0; col < kCellColumns; ++col)
    for (int row = 0; row < kCellRows; ++row) {
      const size_t c = size_t(CharacterAtCell(doc.ViewMode(), col, row));
      // Cells are visited by column and row, not in character order, so a character past count is
      // skipped rather than ending the loop.
      if (c >= count) continue;
      uint8_t& cell = doc.ColorRAM[CellIndex(col, row)];
      const uint8_t value = colors[c] & 0x0F;
      if (cell != value) {
        cell = value;
        changed = true;
      }
    }
  if (changed) doc.SetModified();
  return changed;
}

std::vector<uint8_t> ReadColorFile(const std::string& fileName) {
  std::vector<uint8_t> bytes = ReadFileBytes(fileName, kColorFileSize + 1);
  if (bytes.empty() || bytes.size() > kColorFileSize)
    throw EFileError(
        "Cannot read colors \"" + fileName + "\": a color file holds 1 to 256 bytes, " +
        (bytes.empty() ? std::string("this one is empty") : std::string("this one is longer")));
  return bytes;
}

void ExportColorFile(const TCharsetDocument& doc, const std::string& fileName) {
  const TCharacterColors colors = CharacterColors(doc);
  WriteFileAtomically(fileName, colors.data(), colors.size());
}

TCtmProject CtmProjectOfDocument(const TCharsetDocument& doc) {
  TCtmProject p;
  // ECM is asked first and wins when the document has both flags set.
  p.Mode = doc.Settings().Ecm ? cdmTextEcm : doc.Multicolor ? cdmTextMulticolor : cdmTextHires;
  p.Coloring = cpcPerCharacter;
  p.Backgrounds = {doc.GlobalBackgroundColor, doc.GlobalColor1, doc.GlobalColor2,
                   uint8_t(doc.Settings().Ecm ? doc.D024 : 0)};
  p.CharacterColor = doc.PaintColor & 0x0F;
  const TCharsetBytes images = doc.PackCharset();
  p.Characters.assign(images.begin(), images.end());
  const TCharacterColors colors = CharacterColors(doc);
  p.Attributes.assign(colors.begin(), colors.end());
  // CharacterColors leaves the high nibble 0, so an OR is enough: color 5 and material 3 make
  // 0x35.
  for (size_t c = 0; c < p.Attributes.size(); ++c) p.Attributes[c] |= uint8_t(doc.Materials[c] << 4);
  // Must come before the map is chosen, since TilesOn is read below.
  if (doc.Tiles && doc.Tiles->Count()) PutTileSet(*doc.Tiles, p);
  // With tiles on, a version 7 map holds tile numbers: a screen that is a map of the tiles goes
  // in as that map; without tiles a screen goes in as the map of characters.
  if (doc.Screen && IsMapOfTiles(*doc.Screen, doc.Tiles.get())) {
    const TTileMap map = CheckedTileMap(*doc.Screen, *doc.Tiles, "Cannot write the map");
    p.MapWidth = map.Width;
    p.MapHeight = map.Height;
    p.Map.assign(map.Tiles.begin(), map.Tiles.end());
  } else if (doc.Screen && !p.TilesOn) {
    PutScreenMap(*doc.Screen, p);
  }
  return p;
}
