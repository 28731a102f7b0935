/*
 * Reads a project from memory into a TCtmProject, refusing whatever does not fit. ParseCtmProject
 * picks a reader by the version byte; that reader decodes its fixed header and then hands one
 * shared TReader on through the block functions, whose position and block number carry the state
 * from step to step. The header's fields must be set first, because tiles, coloring and form
 * decide which blocks are expected. Once the map has ended the file, the indices are checked
 * against the counts. A fault at any depth is thrown as a TRefusal and becomes an EFileError in
 * one place.
 */
#include "transfer/CtmProject.h"

#include <algorithm>
#include <cstring>

#include "document/FileIO.h"

// Versions 6 to 9 are a header and then blocks, each opened by $DA, $B0 + n (n counting the
// blocks so far, low nibble only). The marker does not say what the block holds, so the reader
// follows the order the header implies and checks each marker against it: a wrong guess about
// the header shows up at once as a marker in the wrong place, never as silently misread data.
// Version 5 has no markers; there the exact end of the file is the only check on the layout.

namespace {

// Carries just the reason for a refusal; ParseCtmProject catches it and adds the file name and
// version, which the functions that throw it do not know.
struct TRefusal {
  std::string Why;
};

[[noreturn]] void Refuse(const std::string& why) {
  throw TRefusal{why};
}

// Shows the low eight bits as two digits, so 0xDA gives "$DA"; higher bits are dropped.
std::string Hex(unsigned value) {
  static const char* kDigits = "0123456789ABCDEF";
  return std::string("$") + kDigits[(value >> 4) & 15] + kDigits[value & 15];
}

// Bytes read front to back; every read is checked against what is left, before anything is
// allocated for it.
class TReader {
 public:
  TReader(const uint8_t* data, size_t size) : Data(data), Size(size) {}

  size_t Pos() const { return At; }
  size_t Left() const { return Size - At; }
  // Returns a pointer into the caller's buffer, not a copy, so it stays good after later reads for
  // as long as that buffer lives. n is 64 bits wide so that a huge claimed size is compared whole,
  // before it is narrowed to size_t. Comparing with Left() rather than adding n to At keeps the
  // check itself from overflowing, and At never passes Size.
  const uint8_t* Take(uint64_t n, const std::string& what) {
    if (n > Left())
      Refuse("the file ends inside " + what + ", which begins at offset " +
             std::to_string(BlockStart));
    const uint8_t* p = Data + At;
    At += size_t(n);
    return p;
  }
  uint8_t Byte(const std::string& what) { return *Take(1, what); }
  int Word(const std::string& what) {
    const uint8_t* p = Take(2, what);
    return p[0] | (p[1] << 8);
  }

  // Opens the next block: its marker must be there and carry the block's number.
  void Block(const std::string& what) {
    // Set before any check, so that a refusal anywhere in this block names the offset of its
    // marker.
    BlockStart = At;
    if (Left() == 0)
      Refuse(what + " is missing: the file ends before " + what + " at offset " +
             std::to_string(At));
    const uint8_t* m = Take(2, what);
    // The number follows the blocks really opened, so an optional block shifts the later ones: in
    // version 7 the tag block is $B3 without tile colors and $B4 with them.
    const uint8_t want = uint8_t(0xB0 | (Blocks & 15));
    if (m[0] != 0xDA || m[1] != want)
      Refuse(what + " at offset " + std::to_string(BlockStart) + " begins with " + Hex(m[0]) + " " +
             Hex(m[1]) + ", not its marker $DA " + Hex(want));
    ++Blocks;
  }
  // Version 5 has no markers to open a part with, so its reader sets the offset for messages by
  // hand. The name passed in is not used.
  void StartAt(const std::string&) { BlockStart = At; }

  void End(const std::string& last) const {
    if (Left())
      Refuse("the file goes on for " + std::to_string(Left()) + " bytes after " + last +
             " (offset " + std::to_string(At) + ")");
  }

 private:
  const uint8_t* Data;
  size_t Size;
  size_t At = 0;
  size_t BlockStart = 0;
  int Blocks = 0;
};

// Needs the tiles flag already decoded. Per-tile coloring without tiles is refused here because no
// tile color block would follow to supply the colors.
TCharPadColoring ColoringOf(int code, bool tiles) {
  if (code > cpcPerCharacter)
    Refuse("the coloring method " + std::to_string(code) + " is unknown (0 to 2 are)");
  if (code == cpcPerTile && !tiles) Refuse("the coloring is per tile in a project without tiles");
  return TCharPadColoring(code);
}

// Display modes of versions 7 to 9: the three text modes are read.
TCtmDisplayMode ModeOf(int code, int highest) {
  // Version 7 passes cdmTextEcm as highest, so mode 3 is unknown there, while versions 8 and 9
  // pass cdmBitmapMulticolor and get the bitmap refusal below for the same number.
  if (code > highest)
    Refuse("the display mode " + std::to_string(code) + " is unknown (0 to " +
           std::to_string(highest) + " are)");
  if (code == cdmBitmapHires || code == cdmBitmapMulticolor)
    Refuse(std::string("it is a bitmap project (") +
           (code == cdmBitmapHires ? "hi-res" : "multicolor") +
           "), not a character set, and cannot be read");
  return TCtmDisplayMode(code);
}

void TakeCharacterImages(TReader& in, TCtmProject& p, int count) {
  // The claimed count goes into the message because a damaged count is a likely reason for the
  // data running out.
  const std::string what = "the character block (" + std::to_string(count) + " characters claimed)";
  const uint8_t* images = in.Take(uint64_t(count) * 8, what);
  p.Characters.assign(images, images + size_t(count) * 8);
}

// The tile block proper: count, width, height, then the cells.
void TakeTiles(TReader& in, TCtmProject& p) {
  in.Block("the tile block");
  // The file stores the count less one: a stored 2 means 3 tiles, and zero tiles cannot be
  // expressed.
  const int count = in.Word("the tile block") + 1;
  p.TileWidth = in.Byte("the tile block");
  p.TileHeight = in.Byte("the tile block");
  // A zero side must stop here, since CheckIndices later divides by width times height.
  if (p.TileWidth == 0 || p.TileHeight == 0)
    Refuse("the tile block claims tiles of " + std::to_string(p.TileWidth) + " x " +
           std::to_string(p.TileHeight));
  // Widened before multiplying: 65536 tiles of 255 x 255 are 4261478400 cells, too many for an
  // int, and their doubled byte count does not fit 32 bits.
  const uint64_t cells = uint64_t(count) * p.TileWidth * p.TileHeight;
  const uint8_t* b = in.Take(cells * 2, "the tile block (" + std::to_string(count) + " tiles of " +
                                            std::to_string(p.TileWidth) + " x " +
                                            std::to_string(p.TileHeight) + " claimed)");
  p.TileCells.resize(size_t(cells));
  for (size_t i = 0; i < cells; ++i) p.TileCells[i] = uint16_t(b[2 * i] | (b[2 * i + 1] << 8));
}

// Color entries of versions 8 and 9, `size` bytes each; the color RAM value is the last byte.
std::vector<uint8_t> TakeColorEntries(TReader& in, int count, int size, const std::string& what) {
  const uint8_t* b = in.Take(uint64_t(count) * size, what);
  std::vector<uint8_t> colors(static_cast<size_t>(count));
  // With 4-byte entries the color of entry 1 is at 1 * 4 + 3 = 7; with 1-byte entries the same sum
  // gives simply i.
  for (int i = 0; i < count; ++i) colors[size_t(i)] = b[size_t(i) * size + size - 1] & 0x0F;
  return colors;
}

void TakeTagsAndNames(TReader& in, TCtmProject& p) {
  // TileCount() is worked out from TileCells, so the tile block must have been read before this.
  const int count = p.TileCount();
  in.Block("the tile tag block");
  const uint8_t* tags = in.Take(uint64_t(count), "the tile tag block");
  p.TileTags.assign(tags, tags + count);
  in.Block("the tile name block");
  p.TileNames.clear();
  for (int t = 0; t < count; ++t) {
    std::string name;
    for (;;) {
      const uint8_t c = in.Byte("the tile name block");
      if (c == 0) break;
      // Checked after the test for the ending zero, so a name of exactly 32 characters passes and
      // a 33rd is refused. A name without its zero cannot loop forever, as Byte refuses at the end
      // of the file.
      if (name.size() == 32)
        Refuse("the name of tile " + std::to_string(t) + " is longer than 32 characters");
      name += char(c);
    }
    p.TileNames.push_back(name);
  }
}

void TakeMap(TReader& in, TCtmProject& p, bool block) {
  if (block) in.Block("the map block");
  p.MapWidth = in.Word("the map block");
  p.MapHeight = in.Word("the map block");
  // Two sides of 65535 overflow an int when multiplied, hence the cast first. A side of 0 is
  // accepted and gives an empty map.
  const uint64_t cells = uint64_t(p.MapWidth) * p.MapHeight;
  const uint8_t* b = in.Take(cells * 2, "the map block (" + std::to_string(p.MapWidth) + " x " +
                                            std::to_string(p.MapHeight) + " claimed)");
  p.Map.resize(size_t(cells));
  for (size_t i = 0; i < cells; ++i) p.Map[i] = uint16_t(b[2 * i] | (b[2 * i + 1] << 8));
  // The map is the last block, so bytes left over mean that the layout was misread or the file is
  // damaged.
  in.End("the map block");
}

// Reads the layout without markers: header, images, attributes, then tile cells and tile colors if
// the header calls for them, then the map. The header pointer h is used to the end, as the tile
// and map sizes stand in its last bytes.
void ReadVersion5(TReader& in, TCtmProject& p) {
  in.StartAt("the header");
  const uint8_t* h = in.Take(20, "the header");
  p.Backgrounds = {h[4], h[5], h[6], 0};
  p.CharacterColor = h[7];
  const uint8_t flags = h[9];
  // These bits differ from version 6: here bit 0 is tiles and bit 2 multicolor, there bit 0 is
  // multicolor and bit 1 tiles.
  p.TilesOn = flags & 1;
  p.Expanded = flags & 2;
  p.Mode = flags & 4 ? cdmTextMulticolor : cdmTextHires;
  p.Coloring = ColoringOf(h[8], p.TilesOn);
  const int count = (h[10] | (h[11] << 8)) + 1;
  // Always at least 1, even in a project without tiles, so it is used only where TilesOn is set.
  const int tiles = (h[12] | (h[13] << 8)) + 1;

  in.StartAt("the character data");
  TakeCharacterImages(in, p, count);
  const uint8_t* attributes = in.Take(uint64_t(count), "the character attributes");
  p.Attributes.assign(attributes, attributes + count);
  if (p.TilesOn) {
    p.TileWidth = h[14];
    p.TileHeight = h[15];
    if (p.TileWidth == 0 || p.TileHeight == 0)
      Refuse("the header claims tiles of " + std::to_string(p.TileWidth) + " x " +
             std::to_string(p.TileHeight));
    const uint64_t cells = uint64_t(tiles) * p.TileWidth * p.TileHeight;
    if (p.Expanded) {
      // Each tile is its own run of characters, one after the other.
      if (cells > uint64_t(count))
        Refuse("the expanded tiles need " + std::to_string(cells) + " characters, not " +
               std::to_string(count));
      p.TileCells.resize(size_t(cells));
      // Cells are simply numbered on: with 2 x 2 tiles, tile 1 gets characters 4 to 7. The check
      // above keeps cells within count, at most 65536, so i fits 16 bits.
      for (size_t i = 0; i < cells; ++i) p.TileCells[i] = uint16_t(i);
    } else {
      in.StartAt("the tile data");
      const uint8_t* b = in.Take(cells * 2, "the tile data");
      p.TileCells.resize(size_t(cells));
      for (size_t i = 0; i < cells; ++i) p.TileCells[i] = uint16_t(b[2 * i] | (b[2 * i + 1] << 8));
    }
    if (p.Coloring == cpcPerTile) {
      const uint8_t* c = in.Take(uint64_t(tiles), "the tile colors");
      p.TileColors.assign(c, c + tiles);
    }
    // Tags and names came with version 6; here every tile has tag 0 and no name.
    p.TileTags.assign(size_t(tiles), 0);
    // Filled in so that tags and names have one entry a tile, as they do after reading a newer
    // version.
    p.TileNames.assign(size_t(tiles), "");
  }
  p.MapWidth = h[16] | (h[17] << 8);
  p.MapHeight = h[18] | (h[19] << 8);
  const uint64_t cells = uint64_t(p.MapWidth) * p.MapHeight;
  in.StartAt("the map");
  const uint8_t* b = in.Take(cells * 2, "the map (" + std::to_string(p.MapWidth) + " x " +
                                            std::to_string(p.MapHeight) + " claimed)");
  p.Map.resize(size_t(cells));
  for (size_t i = 0; i < cells; ++i) p.Map[i] = uint16_t(b[2 * i] | (b[2 * i + 1] << 8));
  in.End("the map");
}

// Versions 6 and 7 after their headers.
void ReadBlocks67(TReader& in, TCtmProject& p) {
  in.Block("the character block");
  TakeCharacterImages(in, p, in.Word("the character block") + 1);
  in.Block("the character attribute block");
  // Taken from the images because CharacterCount() counts Attributes, which are still empty here.
  const int count = int(p.Characters.size() / 8);
  const uint8_t* a = in.Take(uint64_t(count), "the character attribute block");
  p.Attributes.assign(a, a + count);
  if (p.TilesOn) {
    TakeTiles(in, p);
    if (p.Coloring == cpcPerTile) {
      in.Block("the tile color block");
      const uint8_t* c = in.Take(uint64_t(p.TileCount()), "the tile color block");
      p.TileColors.assign(c, c + p.TileCount());
    }
    TakeTagsAndNames(in, p);
  }
  TakeMap(in, p, true);
}

// Versions 8 and 9 after their headers: materials and colors come in blocks of their own.
void ReadBlocks89(TReader& in, TCtmProject& p) {
  in.Block("the character block");
  TakeCharacterImages(in, p, in.Word("the character block") + 1);
  const int count = int(p.Characters.size() / 8);
  in.Block("the character material block");
  const uint8_t* m = in.Take(uint64_t(count), "the character material block");
  // Starts every character with the global color in the low nibble, so the header reader must have
  // set CharacterColor already. The material is then put in the high nibble: color 14 and material
  // 4 give $4E.
  p.Attributes.assign(size_t(count), uint8_t(p.CharacterColor & 0x0F));
  for (int c = 0; c < count; ++c) p.Attributes[size_t(c)] |= uint8_t((m[c] & 0x0F) << 4);
  // The early form spends four bytes on each color entry, the other forms one.
  const int entry = p.EarlyForm ? 4 : 1;
  if (p.Coloring == cpcPerCharacter) {
    in.Block("the character color block");
    const std::vector<uint8_t> colors =
        TakeColorEntries(in, count, entry, "the character color block");
    // Replaces the global color and keeps the material: $4E with a character color of 6 becomes
    // $46.
    for (int c = 0; c < count; ++c)
      p.Attributes[size_t(c)] = uint8_t((p.Attributes[size_t(c)] & 0xF0) | colors[size_t(c)]);
  }
  if (p.TilesOn) {
    TakeTiles(in, p);
    if (p.Coloring == cpcPerTile) {
      in.Block("the tile color block");
      p.TileColors = TakeColorEntries(in, p.TileCount(), entry, "the tile color block");
    }
    TakeTagsAndNames(in, p);
  }
  TakeMap(in, p, true);
}

void ReadVersion6(TReader& in, TCtmProject& p) {
  const uint8_t* h = in.Take(10, "the header");
  p.Backgrounds = {h[4], h[5], h[6], 0};
  p.CharacterColor = h[7];
  p.Mode = h[9] & 1 ? cdmTextMulticolor : cdmTextHires;
  // Set before Coloring, since ColoringOf checks one against the other.
  p.TilesOn = h[9] & 2;
  p.Coloring = ColoringOf(h[8], p.TilesOn);
  ReadBlocks67(in, p);
}

void ReadVersion7(TReader& in, TCtmProject& p) {
  const uint8_t* h = in.Take(12, "the header");
  // Version 7 stores a fourth background color, which moves the fields after it one byte on from
  // version 6.
  p.Backgrounds = {h[4], h[5], h[6], h[7]};
  p.CharacterColor = h[8];
  p.Mode = ModeOf(h[10], cdmTextEcm);
  p.TilesOn = h[11] & 1;
  p.Coloring = ColoringOf(h[9], p.TilesOn);
  ReadBlocks67(in, p);
}

void ReadVersion8(TReader& in, TCtmProject& p, const uint8_t* data, size_t size) {
  // The final form's first block marker stands at $0E; the early form has a fourth base color
  // byte there.
  p.EarlyForm = !(size > 14 && data[14] == 0xDA);
  const uint8_t* h = in.Take(p.EarlyForm ? 15 : 14, "the header");
  p.Mode = ModeOf(h[4], cdmBitmapMulticolor);
  p.TilesOn = h[6] & 1;
  p.Coloring = ColoringOf(h[5], p.TilesOn);
  p.Backgrounds = {h[7], h[8], h[9], h[10]};
  p.BaseColors.assign(h + 11, h + (p.EarlyForm ? 15 : 14));
  // The character color is the last of the four base colors in the early form, but the first of
  // three otherwise.
  p.CharacterColor = p.EarlyForm ? h[14] : h[11];
  ReadBlocks89(in, p);
}

void ReadVersion9(TReader& in, TCtmProject& p) {
  const uint8_t* h = in.Take(19, "the header");
  p.Mode = ModeOf(h[4], cdmBitmapMulticolor);
  // One byte holds two fields: $A1 is key map 10 with tiles on, while $B1 is refused as key map
  // 11.
  p.KeyMap = h[6] >> 4;
  if (p.KeyMap > 10)
    Refuse("the key map " + std::to_string(p.KeyMap) + " is unknown (0 to 10 are)");
  p.TilesOn = h[6] & 1;
  p.Coloring = ColoringOf(h[5], p.TilesOn);
  p.FlexiWidth = h[7] | (h[8] << 8);
  p.FlexiHeight = h[9] | (h[10] << 8);
  p.FlexiConfig = h[11];
  p.Backgrounds = {h[12], h[13], h[14], h[15]};
  p.BaseColors.assign(h + 16, h + 19);
  p.CharacterColor = h[16];
  ReadBlocks89(in, p);
}

// Cells that name a character or tile the project does not have. In ECM a cell is a screen code:
// a project of fewer than 256 items (the 64 images) is named through any of the four banks.
void CheckIndices(const TCtmProject& p) {
  const int chars = p.CharacterCount();
  // With 64 ECM images, code 65 is image 1 in the second bank and passes, as 65 & 63 is 1. With 4
  // images, code 66 passes as image 2, but 5 is missing.
  auto missing = [&](int c) { return c >= chars && !(p.Ecm() && c < 256 && (c & 63) < chars); };
  // The position splits into tile and cell by the tile's area: index 6 with 2 x 2 tiles is cell 2
  // of tile 1.
  for (size_t i = 0; i < p.TileCells.size(); ++i)
    if (missing(p.TileCells[i]))
      Refuse("cell " + std::to_string(i % size_t(p.TileWidth * p.TileHeight)) + " of tile " +
             std::to_string(i / size_t(p.TileWidth * p.TileHeight)) + " is character " +
             std::to_string(p.TileCells[i]) + " of " + std::to_string(chars));
  const int limit = p.TilesOn ? p.TileCount() : chars;
  for (size_t i = 0; i < p.Map.size(); ++i)
    if (p.TilesOn ? p.Map[i] >= limit : missing(p.Map[i]))
      Refuse("map cell " + std::to_string(i) + " is " + (p.TilesOn ? "tile " : "character ") +
             std::to_string(p.Map[i]) + " of " + std::to_string(limit));
}

}  // namespace

// Tests the high nibble alone, so colors do not count; a project without characters has no
// materials.
bool TCtmProject::HasMaterials() const {
  return std::any_of(Attributes.begin(), Attributes.end(), [](uint8_t a) { return a & 0xF0; });
}

std::string CtmVersionName(int version) {
  return version == kCtmVersion82 ? "8.2" : std::to_string(version);
}

TCtmProject ParseCtmProject(const uint8_t* data, size_t size, const std::string& fileName) {
  TCtmProject p;
  std::string version;
  try {
    // The size is tested first so that memcmp never reads past a short or empty buffer.
    if (size < 3 || std::memcmp(data, "CTM", 3) != 0) Refuse("it does not begin with \"CTM\"");
    if (size < 4) Refuse("the file ends inside the header");
    p.Version = data[3];
    // Set once the version is known, so refusals before this line carry no version in their
    // message.
    version = "version " + CtmVersionName(p.Version) + ": ";
    // The reader starts at byte 0, not after the version byte, so the header offsets h[n] are
    // offsets in the file.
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
      case 8:
      case kCtmVersion82:
        ReadVersion8(in, p, data, size);
        break;
      case 9:
        ReadVersion9(in, p);
        break;
      default:
        // The message below names the version itself; without the clear it would stand there
        // twice.
        version.clear();
        Refuse("format version " + std::to_string(p.Version) +
               " is not supported (versions 5, 6, 7, 8, 8.2 and 9 are)");
    }
    // Runs last because it needs the final counts of characters and tiles as well as the cells and
    // the map.
    CheckIndices(p);
  } catch (const TRefusal& refusal) {
    throw EFileError("Cannot read CharPad project \"" + fileName + "\": " + version + refusal.Why);
  }
  return p;
}
