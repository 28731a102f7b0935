#include "transfer/CharPadImport.h"

#include <algorithm>
#include <cstring>

#include "document/FileIO.h"

// Layouts read here, all 16-bit values least significant byte first:
//
// Version 5: a 20-byte header, then the data one block after the other without markers.
//   [3] version, [4..7] screen color, multicolor 1, multicolor 2, character color,
//   [8] coloring method, [9] flags (bit 0 tiles, bit 1 character set expanded, bit 2
//   multicolor), [10,11] characters - 1, [12,13] tiles - 1, [14] tile width, [15] tile height,
//   [16,17] map width, [18,19] map height.
//   Characters * 8 image bytes, characters attribute bytes, then (tiles only) tile cells of 16
//   bits unless the set is expanded, one color per tile when coloring per tile, and the map of
//   16-bit cells.
// Versions 6 and 7: a short header, then blocks that each begin with the marker $DA, $Bn:
//   version 6: [4..7] the four colors as in version 5, [8] coloring method, [9] flags (bit 0
//   multicolor, bit 1 tiles); version 7: [4..8] screen color, multicolor 1, multicolor 2, the
//   fourth background color of extended color mode, character color, [9] coloring method,
//   [10] display mode (1 multicolor), [11] further flags.
//   Block $B0: characters - 1, then the images; $B1: one attribute per character; with tiles a
//   tile block (tiles - 1, width, height, cells of 16 bits) and a few per-tile blocks; last the
//   map block (width, height, cells of 16 bits), which ends the file.
// Version 7 says whether it has tiles in bit 0 of its further flags, version 6 in bit 1 of its
// flags. Without tiles the map block follows the attributes; a file cut short there is cut inside
// the map block, and the message says so (never "tile block" for a project without tiles).

namespace {

struct TRefusal {
  std::string Why;
};

[[noreturn]] void Refuse(const std::string& why) {
  throw TRefusal{why};
}

// Bytes read front to back; every read is checked against what is left.
class TReader {
 public:
  TReader(const uint8_t* data, size_t size) : Data(data), Size(size) {}

  size_t Pos() const { return At; }
  size_t Left() const { return Size - At; }
  bool Has(uint64_t n) const { return n <= Left(); }
  void Need(uint64_t n, const std::string& what) const {
    if (!Has(n)) Refuse("the file ends inside " + what);
  }
  const uint8_t* Take(uint64_t n, const std::string& what) {
    Need(n, what);
    const uint8_t* p = Data + At;
    At += size_t(n);
    return p;
  }
  uint8_t Byte(const std::string& what) { return *Take(1, what); }
  int Word(const std::string& what) {
    const uint8_t* p = Take(2, what);
    return p[0] | (p[1] << 8);
  }
  void Seek(size_t pos) { At = std::min(pos, Size); }
  const uint8_t* Peek() const { return Data + At; }

 private:
  const uint8_t* Data;
  size_t Size;
  size_t At = 0;
};

TCharPadColoring ColoringNamed(int code) {
  if (code > cpcPerCharacter) Refuse("its coloring method " + std::to_string(code) + " is unknown");
  return TCharPadColoring(code);
}

// The images and attributes of the first 256 characters; the rest are passed over.
void TakeCharacters(TCharPadProject& p, const uint8_t* images, const uint8_t* attributes) {
  const int kept = std::min(p.CharacterCount, 256);
  std::memcpy(p.Characters.data(), images, size_t(kept) * 8);
  std::memcpy(p.Attributes.data(), attributes, size_t(kept));
  for (int c = 0; c < p.CharacterCount; ++c)
    if (attributes[c] & 0xF0) p.HasMaterials = true;
}

void ReadVersion5(TReader& in, TCharPadProject& p) {
  const uint8_t* h = in.Take(20, "the header");
  p.ScreenColor = h[4];
  p.MultiColor1 = h[5];
  p.MultiColor2 = h[6];
  p.CharacterColor = h[7];
  p.Coloring = ColoringNamed(h[8]);
  const uint8_t flags = h[9];
  const bool tiles = flags & 1, expanded = flags & 2;
  p.Multicolor = flags & 4;
  p.CharacterCount = (h[10] | (h[11] << 8)) + 1;
  const int tileCount = (h[12] | (h[13] << 8)) + 1;
  p.MapWidth = h[16] | (h[17] << 8);
  p.MapHeight = h[18] | (h[19] << 8);

  const std::string chars =
      "the character data (" + std::to_string(p.CharacterCount) + " characters claimed)";
  const uint8_t* images = in.Take(uint64_t(p.CharacterCount) * 8, chars);
  const uint8_t* attributes = in.Take(uint64_t(p.CharacterCount), "the character attributes");
  TakeCharacters(p, images, attributes);
  if (tiles) {
    p.TileCount = tileCount;
    p.TileWidth = h[14];
    p.TileHeight = h[15];
    const uint64_t cells = uint64_t(tileCount) * p.TileWidth * p.TileHeight;
    if (!expanded) in.Take(cells * 2, "the tile data");
    if (p.Coloring == cpcPerTile) in.Take(uint64_t(tileCount), "the tile colors");
  }
  in.Take(uint64_t(p.MapWidth) * p.MapHeight * 2, "the map (" + std::to_string(p.MapWidth) + " x " +
                                                      std::to_string(p.MapHeight) + " claimed)");
  p.HasMap = true;
}

void TakeMarker(TReader& in, const std::string& what) {
  const uint8_t* m = in.Take(2, what);
  if (m[0] != 0xDA || (m[1] & 0xF0) != 0xB0) Refuse(what + " is missing");
}

// A map block at the reader's position that ends the file exactly; the reader is left after it.
bool TakeMapBlockAtEnd(TReader& in, TCharPadProject& p) {
  if (!in.Has(6)) return false;
  const uint8_t* b = in.Peek();
  if (b[0] != 0xDA || (b[1] & 0xF0) != 0xB0) return false;
  const int w = b[2] | (b[3] << 8), h = b[4] | (b[5] << 8);
  if (uint64_t(in.Left()) - 6 != uint64_t(w) * h * 2) return false;
  p.HasMap = true;
  p.MapWidth = w;
  p.MapHeight = h;
  in.Seek(in.Pos() + in.Left());
  return true;
}

// The map block right after the attributes of a project without tiles; it ends the file.
void TakeMapBlock(TReader& in, TCharPadProject& p) {
  if (in.Left() == 0) Refuse("the file ends before the map block");
  TakeMarker(in, "the map block");
  const int w = in.Word("the map block"), h = in.Word("the map block");
  in.Take(uint64_t(w) * h * 2,
          "the map block (" + std::to_string(w) + " x " + std::to_string(h) + " claimed)");
  if (in.Left())
    Refuse("the file goes on for " + std::to_string(in.Left()) + " bytes after the map block");
  p.HasMap = true;
  p.MapWidth = w;
  p.MapHeight = h;
}

void ReadBlocks(TReader& in, TCharPadProject& p, bool tiles) {
  TakeMarker(in, "the character block");
  p.CharacterCount = in.Word("the character block") + 1;
  const std::string chars =
      "the character data (" + std::to_string(p.CharacterCount) + " characters claimed)";
  const uint8_t* images = in.Take(uint64_t(p.CharacterCount) * 8, chars);
  TakeMarker(in, "the character attribute block");
  const uint8_t* attributes = in.Take(uint64_t(p.CharacterCount), "the character attributes");
  TakeCharacters(p, images, attributes);

  // Without tiles the map comes next and ends the file.
  if (!tiles) {
    TakeMapBlock(in, p);
    return;
  }
  TakeMarker(in, "the tile block");
  p.TileCount = in.Word("the tile block") + 1;
  p.TileWidth = in.Byte("the tile block");
  p.TileHeight = in.Byte("the tile block");
  in.Take(uint64_t(p.TileCount) * p.TileWidth * p.TileHeight * 2, "the tile data");
  // The per-tile blocks (colors, tags, names) come before the map; the map is the block that
  // ends the file.
  while (in.Left() >= 6) {
    if (TakeMapBlockAtEnd(in, p)) return;
    in.Seek(in.Pos() + 1);
  }
  Refuse("the map block is missing or cut short");
}

void ReadVersion6(TReader& in, TCharPadProject& p) {
  const uint8_t* h = in.Take(10, "the header");
  p.ScreenColor = h[4];
  p.MultiColor1 = h[5];
  p.MultiColor2 = h[6];
  p.CharacterColor = h[7];
  p.Coloring = ColoringNamed(h[8]);
  p.Multicolor = h[9] & 1;
  ReadBlocks(in, p, bool(h[9] & 2));
}

void ReadVersion7(TReader& in, TCharPadProject& p) {
  const uint8_t* h = in.Take(12, "the header");
  p.ScreenColor = h[4];
  p.MultiColor1 = h[5];
  p.MultiColor2 = h[6];
  p.CharacterColor = h[8];
  p.Coloring = ColoringNamed(h[9]);
  p.Multicolor = h[10] & 1;
  ReadBlocks(in, p, bool(h[11] & 1));
}

[[noreturn]] void FailFile(const std::string& fileName, const std::string& why) {
  throw EFileError("Cannot read CharPad project \"" + fileName + "\": " + why);
}

}  // namespace

uint8_t TCharPadProject::CharacterColorOf(int c) const {
  if (Coloring == cpcPerCharacter && c >= 0 && c < std::min(CharacterCount, 256))
    return Attributes[size_t(c)] & 0x0F;
  return CharacterColor & 0x0F;
}

bool IsCharPadFile(const std::string& fileName) {
  return LowerExtension(fileName) == ".ctm";
}

bool HasCharPadSignature(const uint8_t* data, size_t size) {
  return size >= 3 && std::memcmp(data, "CTM", 3) == 0;
}

TCharPadProject ParseCharPadProject(const uint8_t* data, size_t size, const std::string& fileName) {
  TCharPadProject p;
  try {
    if (!HasCharPadSignature(data, size)) Refuse("it does not begin with \"CTM\"");
    if (size < 4) Refuse("the file ends inside the header");
    p.Version = data[3];
    TReader in(data, size);
    switch (p.Version) {
      case 5:
        ReadVersion5(in, p);
        break;
      case 6:
        ReadVersion6(in, p);
        break;
      case 7:
        ReadVersion7(in, p);
        break;
      default:
        Refuse("format version " + std::to_string(p.Version) +
               " is not supported (versions 5 to 7 are)");
    }
  } catch (const TRefusal& refusal) {
    FailFile(fileName, refusal.Why);
  }
  return p;
}

TCharPadProject ReadCharPadFile(const std::string& fileName) {
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName, kMaxCharPadFileSize + 1);
  if (bytes.size() > kMaxCharPadFileSize) FailFile(fileName, "the file is larger than 64 MiB");
  return ParseCharPadProject(bytes.data(), bytes.size(), fileName);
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
  doc.Multicolor = project.Multicolor;
  // A multicolor project colored character by character is made for the C64 screen, where each
  // character's color decides whether its cells are hi-res or multicolor; the rule shows it so.
  // With one color for all (or per tile) the cells are shown as multicolor throughout, as always.
  doc.C64ColorRule = project.Multicolor && project.Coloring == cpcPerCharacter;
  doc.ClearModified();
}

TCharPadProject ImportCharPadFile(TCharsetDocument& doc, const std::string& fileName) {
  const TCharPadProject project = ReadCharPadFile(fileName);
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
