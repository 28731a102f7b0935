/*
 * Moves a charset document to and from its binary file, with TC64CharsetFile as the stage between.
 * Saving runs CopyFrom, Encode and SaveToFile; loading runs LoadFromFile, which calls Decode, and
 * then ApplyTo. The file is a fixed block of header, settings, colors and pixels, optionally
 * followed by a mark and a chain of tagged parts. Decode tries the known parts before it replaces
 * the object, and ApplyTo decodes them again to fill the document. Parts with unknown tags travel
 * along unread and are written back.
 */
#include "document/CharsetFile.h"

#include <cstdio>
#include <cstring>

#include "document/ScreenEdit.h"
#include "document/Materials.h"
#include "document/TileMap.h"
#include "document/TileSet.h"

namespace {

constexpr uint8_t kHeaderText[11] = {10, 'C', '6', '4', 'C', 'H', 'A', 'R', 'S', 'E', 'T'};
// Offsets count from the end of the 13-byte header. Each area ends where the next begins: three
// line color slots of 64 bytes take 7 to 198, 256 cell colors take 199 to 454, and 2048 pixel
// bytes start at 455.
constexpr int kFlagsAt = 0, kViewModeAt = 2, kColorsAt = 3, kLineColorsAt = 7, kColorRAMAt = 199,
              kPixelsAt = 455;

const char* const kNotValid = "This is not a valid file";

// The tags of the parts this version reads into a document; every other part is kept aside
// unread (ForeignFileParts).
bool IsKnownPart(const std::string& tag) {
  return tag == kEcmPartTag || tag == kScreenPartTag || tag == kMaterialsPartTag ||
         tag == kTilesPartTag || tag == kTileGridPartTag;
}

// The ECM settings part: a flags byte (bit 0: the mode is on) and $D024. Written only when the
// document is in ECM or its fourth background is not the default, so that other documents keep
// their old bytes.
std::vector<uint8_t> EncodeEcmPart(const TCharsetSettings& s) {
  return {uint8_t(s.Ecm ? 1 : 0), s.D024};
}

bool NeedsEcmPart(const TCharsetSettings& s) {
  return s.Ecm || s.D024 != TCharsetSettings{}.D024;
}

// The multicolor flag must already be in the settings when this runs, as the last check compares
// with it. Nothing is assigned until all four checks have passed.
void DecodeEcmPart(const TCharsetFilePart& part, TCharsetSettings& s) {
  if (part.Data.size() != 2)
    throw ECharsetFileException("The file's ECM settings have the wrong length");
  // Any bit besides bit 0 is refused: 3 & ~1 leaves 2, so a flags byte of 3 throws.
  if (part.Data[0] & ~1)
    throw ECharsetFileException("The file's ECM settings hold unknown flags");
  if (part.Data[1] > 15)
    throw ECharsetFileException("The file's fourth background is not a C64 color");
  if ((part.Data[0] & 1) && s.Multicolor)
    throw ECharsetFileException("The file is in multicolor and ECM at once");
  s.Ecm = part.Data[0] & 1;
  s.D024 = part.Data[1];
}

// The document's screen from its part; a part that does not make one is refused as the file's.
std::unique_ptr<TCharScreen> ScreenFromPart(const TCharsetFilePart* part) {
  // No part means a document without a screen, which is not an error.
  if (!part) return nullptr;
  try {
    return std::make_unique<TCharScreen>(DecodeScreenPart(part->Data));
  } catch (const std::runtime_error& e) {
    // Rethrown under the file's own exception type with the message kept, so a caller needs to
    // handle only one type for a bad file.
    throw ECharsetFileException(e.what());
  }
}

// Refuses a known part whose content this version cannot take, before anything is applied.
void CheckKnownPart(const TCharsetFilePart& part) {
  if (part.Tag == kMaterialsPartTag) CheckMaterialsPart(part);
  // The decoded tiles are dropped; the call is made for the exception it throws on bad content.
  if (part.Tag == kTilesPartTag) DecodeTilesPart(part);
}

// The screen's tile grid, when the file gives one; it belongs to a screen, so it is refused
// without one.
void ApplyTileGridPart(const TCharsetFilePart* part, TCharScreen* screen) {
  // A file without a grid passes whether or not it has a screen. Decode hands in a temporary
  // screen just to run these checks, while ApplyTo passes the one the document will get.
  if (!part) return;
  if (!screen) throw ECharsetFileException("The file has a tile grid but no screen");
  screen->TileGrid = DecodeTileGridPart(*part);
}

// A tag is four printable ASCII bytes with no terminator, so it is read by count and not as a C
// string.
bool IsPartTag(const uint8_t* tag) {
  for (int i = 0; i < 4; ++i)
    if (tag[i] < 0x20 || tag[i] > 0x7E) return false;
  return true;
}

std::vector<TCharsetFilePart> DecodeParts(const uint8_t* at, size_t left) {
  std::vector<TCharsetFilePart> parts;
  // Trailing bytes that do not start with the mark are ignored and not kept, so they are gone
  // after the next save. Once the mark is there, any irregularity throws.
  if (left < 4 || std::memcmp(at, kCharsetFilePartsMark, 4) != 0) return parts;
  at += 4;
  left -= 4;
  while (left > 0) {
    // Checked before the length field is read, so a header cut short at the end of the file is not
    // read past.
    if (left < kCharsetFilePartHeaderSize || !IsPartTag(at)) throw ECharsetFileException(kNotValid);
    uint32_t length = 0;
    // The length is stored low byte first: 2, 0, 0, 0 is 2 and 0, 1, 0, 0 is 256.
    for (int i = 0; i < 4; ++i) length |= uint32_t(at[4 + i]) << (8 * i);
    // The header size is taken from what is left, which cannot wrap after the check above. Adding
    // it to the length instead could overflow for a huge length.
    if (length > left - kCharsetFilePartHeaderSize) throw ECharsetFileException(kNotValid);
    TCharsetFilePart part{std::string(reinterpret_cast<const char*>(at), 4),
                          std::vector<uint8_t>(at + kCharsetFilePartHeaderSize,
                                               at + kCharsetFilePartHeaderSize + length)};
    // Tags must be unique because FindPart returns the first match and would hide a second part.
    for (const TCharsetFilePart& seen : parts)
      if (seen.Tag == part.Tag) throw ECharsetFileException(kNotValid);
    parts.push_back(std::move(part));
    at += kCharsetFilePartHeaderSize + length;
    left -= kCharsetFilePartHeaderSize + length;
  }
  return parts;
}

}  // namespace

bool HasCharsetFileHeader(const uint8_t* bytes, size_t size) {
  return size >= sizeof kHeaderText && std::memcmp(bytes, kHeaderText, sizeof kHeaderText) == 0;
}

// The accessors below share one rule: reading outside the arrays gives 0 and writing there does
// nothing.
uint8_t TC64CharsetFile::LineColor(int k, int dy) const {
  return (k >= 0 && k < kLineColorSlots && dy >= 0 && dy < kDisplayHeight) ? LineColors[k][dy] : 0;
}
void TC64CharsetFile::SetLineColor(int k, int dy, uint8_t value) {
  if (k >= 0 && k < kLineColorSlots && dy >= 0 && dy < kDisplayHeight) LineColors[k][dy] = value;
}
uint8_t TC64CharsetFile::CellColor(int col, int row) const {
  return (col >= 0 && col < kCellColumns && row >= 0 && row < kCellRows) ? Cells[col][row] : 0;
}
void TC64CharsetFile::SetCellColor(int col, int row, uint8_t value) {
  if (col >= 0 && col < kCellColumns && row >= 0 && row < kCellRows) Cells[col][row] = value;
}
uint8_t TC64CharsetFile::Pixel(int sx, int sy) const {
  return InDisplay(sx, sy) ? Pixels[sx][sy] & 1 : 0;
}
void TC64CharsetFile::SetPixel(int sx, int sy, uint8_t value) {
  // Only bit 0 is stored, so a plane byte of 2 becomes 0 and a 3 becomes 1. Encode relies on this
  // when it tests a pixel for being nonzero.
  if (InDisplay(sx, sy)) Pixels[sx][sy] = value & 1;
}

void TC64CharsetFile::CopyFrom(const TCharsetDocument& doc) {
  // Comes first, because the ECM part below is made from this copy.
  Settings = doc.Settings();
  for (int k = 0; k < kLineColorSlots; ++k)
    for (int dy = 0; dy < kDisplayHeight; ++dy) LineColors[k][dy] = doc.LineColors[k][dy];
  for (int col = 0; col < kCellColumns; ++col)
    for (int row = 0; row < kCellRows; ++row) Cells[col][row] = doc.ColorRAM[CellIndex(col, row)];
  for (int sx = 0; sx < kDisplayWidth; ++sx)
    for (int sy = 0; sy < kDisplayHeight; ++sy) SetPixel(sx, sy, doc.PixelPlane[PlaneIndex(sx, sy)]);
  // Each part the document holds is added here, after the ones of a later version kept as read.
  Parts = doc.ForeignFileParts;
  if (NeedsEcmPart(Settings)) Parts.push_back({kEcmPartTag, EncodeEcmPart(Settings)});
  if (doc.Screen) Parts.push_back({kScreenPartTag, EncodeScreenPart(*doc.Screen)});
  if (auto materials = MaterialsPart(doc)) Parts.push_back(std::move(*materials));
  if (auto tiles = TilesPart(doc.Tiles)) Parts.push_back(std::move(*tiles));
  // The grid is written only along with a screen, since a file that has a grid alone is refused on
  // loading.
  if (doc.Screen && doc.Screen->TileGrid)
    Parts.push_back(EncodeTileGridPart(*doc.Screen->TileGrid));
}

void TC64CharsetFile::ApplyTo(TCharsetDocument& doc) const {
  // Screen and grid are decoded before the document is touched, so an exception from either leaves
  // it as it was. The screen waits in a local pointer and is handed over on the last line.
  std::unique_ptr<TCharScreen> screen = ScreenFromPart(FindPart(kScreenPartTag));
  ApplyTileGridPart(FindPart(kTileGridPartTag), screen.get());
  TCharsetSettings settings = Settings;
  // These three settings are not in the file, so the document's present values are carried over
  // instead of being reset by loading.
  settings.OverrideColor = doc.OverrideColor;
  settings.Zoom = doc.Settings().Zoom;
  settings.Grid = doc.Settings().Grid;
  doc.SetSettings(settings);  // takes the view mode's low two bits
  for (int k = 0; k < kLineColorSlots; ++k)
    for (int dy = 0; dy < kDisplayHeight; ++dy) doc.LineColors[k][dy] = LineColors[k][dy];
  for (int col = 0; col < kCellColumns; ++col)
    for (int row = 0; row < kCellRows; ++row) doc.ColorRAM[CellIndex(col, row)] = Cells[col][row];
  for (int sx = 0; sx < kDisplayWidth; ++sx)
    for (int sy = 0; sy < kDisplayHeight; ++sy) doc.PixelPlane[PlaneIndex(sx, sy)] = Pixels[sx][sy];
  ApplyMaterialsPart(FindPart(kMaterialsPartTag), doc);
  const TCharsetFilePart* tiles = FindPart(kTilesPartTag);
  // A file without tiles clears the ones the document had, rather than leaving them from what was
  // loaded before.
  doc.Tiles = tiles ? std::make_shared<const TTileSet>(DecodeTilesPart(*tiles)) : nullptr;
  // Only what this file brought along is kept, so foreign parts of an earlier file cannot leak
  // into the next save.
  doc.ForeignFileParts.clear();
  for (const TCharsetFilePart& part : Parts)
    if (!IsKnownPart(part.Tag)) doc.ForeignFileParts.push_back(part);
  doc.Screen = std::move(screen);
}

// The pointer leads into Parts and is valid only until that vector changes.
const TCharsetFilePart* TC64CharsetFile::FindPart(const std::string& tag) const {
  for (const TCharsetFilePart& part : Parts)
    if (part.Tag == tag) return &part;
  return nullptr;
}

std::vector<uint8_t> TC64CharsetFile::Encode() const {
  // The mark adds four bytes only when there are parts. A plain file has 2516 bytes, and one with
  // just the ECM part has 2516 + 4 + 8 + 2 = 2530.
  size_t size = kCharsetFileSize + (Parts.empty() ? 0 : 4);
  for (const TCharsetFilePart& part : Parts)
    size += kCharsetFilePartHeaderSize + part.Data.size();
  // The vector starts out zeroed, so body byte 1, which nothing below sets, is written as 0.
  std::vector<uint8_t> out(size);
  std::memcpy(out.data(), kHeaderText, sizeof kHeaderText);
  // The version written is the fixed 0.1, whatever version the object was decoded from.
  out[11] = 0;
  out[12] = 1;
  uint8_t* body = out.data() + kCharsetFileHeaderSize;
  const TCharsetSettings& s = Settings;
  // Multicolor together with the C64 color rule gives 1 + 4 = 5.
  body[kFlagsAt] = (s.Multicolor ? 1 : 0) | (s.LineBasedColor ? 2 : 0) | (s.C64ColorRule ? 4 : 0);
  body[kViewModeAt] = s.ViewMode;
  for (int slot = 0; slot < 4; ++slot) body[kColorsAt + slot] = s.SlotColor(slot);
  for (int k = 0; k < kLineColorSlots; ++k)
    for (int dy = 0; dy < kDisplayHeight; ++dy) body[kLineColorsAt + 64 * k + dy] = LineColors[k][dy];
  for (int row = 0; row < kCellRows; ++row)
    for (int col = 0; col < kCellColumns; ++col) body[kColorRAMAt + 32 * row + col] = Cells[col][row];
  // Unlike the C64's own layout, bit 0 is the leftmost pixel here.
  for (int c = 0; c < 256; ++c)
    for (int py = 0; py < 8; ++py) {
      // Character 33 lies at column 1, row 1 of the plane, so its pixels start at (8, 8). If only
      // the leftmost and rightmost pixels of a row are set, the byte is 1 + 128 = 129.
      uint8_t byte = 0;
      for (int px = 0; px < 8; ++px)
        if (Pixels[8 * (c % 32) + px][8 * (c / 32) + py]) byte |= uint8_t(1 << px);
      body[kPixelsAt + 8 * c + py] = byte;
    }
  uint8_t* at = out.data() + kCharsetFileSize;
  if (!Parts.empty()) {
    std::memcpy(at, kCharsetFilePartsMark, 4);
    at += 4;
  }
  for (const TCharsetFilePart& part : Parts) {
    // Copies exactly four bytes, so each tag in Parts must have at least that many.
    std::memcpy(at, part.Tag.data(), 4);
    const uint32_t length = static_cast<uint32_t>(part.Data.size());
    for (int i = 0; i < 4; ++i) at[4 + i] = uint8_t(length >> (8 * i));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (length) std::memcpy(at + kCharsetFilePartHeaderSize, part.Data.data(), length);
    at += kCharsetFilePartHeaderSize + length;
  }
  return out;
}

void TC64CharsetFile::Decode(const uint8_t* bytes, size_t size) {
  if (size < kCharsetFileHeaderSize || !HasCharsetFileHeader(bytes, size))
    throw ECharsetFileException(kNotValid);
  const uint8_t major = bytes[11], minor = bytes[12];
  // Versions 0.0 and 0.1 are accepted. This comes before the check of the full size, so a newer
  // file that happens to be shorter is reported by its version and not as invalid.
  if (major != 0 || minor > 1) {
    char message[80];
    std::snprintf(message, sizeof message, "You need version %d.%d or greater to open this file",
                  major, minor);
    throw ECharsetFileException(message);
  }
  // From here on the fixed offsets can be read without further checks, and the subtraction that
  // gives the size of the parts cannot wrap.
  if (size < static_cast<size_t>(kCharsetFileSize)) throw ECharsetFileException(kNotValid);

  // Decode into a scratch copy first so a caller's object is never left half-filled.
  TC64CharsetFile file;
  file.MajorVersion = major;
  file.MinorVersion = minor;
  const uint8_t* body = bytes + kCharsetFileHeaderSize;
  TCharsetSettings& s = file.Settings;
  s.Multicolor = body[kFlagsAt] & 1;
  s.LineBasedColor = (body[kFlagsAt] >> 1) & 1;
  s.C64ColorRule = (body[kFlagsAt] >> 2) & 1;
  s.ViewMode = static_cast<TCharsetViewMode>(body[kViewModeAt]);  // kept as read; ApplyTo masks it
  for (int slot = 0; slot < 4; ++slot) s.SetSlotColor(slot, body[kColorsAt + slot]);
  for (int k = 0; k < kLineColorSlots; ++k)
    for (int dy = 0; dy < kDisplayHeight; ++dy)
      file.LineColors[k][dy] = body[kLineColorsAt + 64 * k + dy];
  for (int row = 0; row < kCellRows; ++row)
    for (int col = 0; col < kCellColumns; ++col)
      file.Cells[col][row] = body[kColorRAMAt + 32 * row + col];
  for (int c = 0; c < 256; ++c)
    for (int py = 0; py < 8; ++py) {
      const uint8_t byte = body[kPixelsAt + 8 * c + py];
      for (int px = 0; px < 8; ++px)
        file.Pixels[8 * (c % 32) + px][8 * (c / 32) + py] = (byte >> px) & 1;
    }
  file.Parts = DecodeParts(bytes + kCharsetFileSize, size - kCharsetFileSize);
  // Runs after the flags byte was decoded, since it refuses ECM together with multicolor.
  if (const TCharsetFilePart* ecm = file.FindPart(kEcmPartTag)) DecodeEcmPart(*ecm, s);
  // Refused here, before anyone applies them.
  ApplyTileGridPart(file.FindPart(kTileGridPartTag),
                    ScreenFromPart(file.FindPart(kScreenPartTag)).get());
  // ECM, screen and grid have been tried above; this covers materials and tiles. Only when nothing
  // has thrown does the scratch copy replace this object.
  for (const TCharsetFilePart& part : file.Parts) CheckKnownPart(part);
  *this = file;
}

TFileStamp TC64CharsetFile::SaveToFile(const std::string& fileName,
                                       const TSaveOptions& options) const {
  // The whole file is built in memory first, so a failure while encoding comes before anything is
  // written.
  const auto bytes = Encode();
  return WriteFileAtomically(fileName, bytes.data(), bytes.size(), options);
}

void TC64CharsetFile::LoadFromFile(const std::string& fileName) {
  // If reading or decoding throws, this object keeps its former content.
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName, kCharsetFileMaxSize);
  Decode(bytes.data(), bytes.size());
}
