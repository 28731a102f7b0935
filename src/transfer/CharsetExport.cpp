/*
 * Builds the bytes of a character set export and writes them to a file. BuildExportBlocks decides
 * which parts go in and in what order; BuildCharsetExport joins them behind the PRG load address,
 * BuildExportFile chooses between those bytes and source text, and ExportCharset writes the
 * result. The name checks and the P00 header are not used on that path.
 */
#include "transfer/CharsetExport.h"

#include <algorithm>
#include <cstring>

#include "transfer/SourceExport.h"

namespace {
// ASCII only, whatever the locale: the assemblers read their names so.
bool IsNameLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsNameRest(char c) {
  return IsNameLetter(c) || (c >= '0' && c <= '9') || c == '_';
}
}  // namespace

bool IsLabelPrefix(std::string_view name) {
  return !name.empty() && IsNameLetter(name[0]) &&
         std::all_of(name.begin(), name.end(), IsNameRest);
}

// Differs from IsLabelPrefix only in the first character: "_local" is a segment name but no label
// prefix.
bool IsSegmentName(std::string_view name) {
  return !name.empty() && (IsNameLetter(name[0]) || name[0] == '_') &&
         std::all_of(name.begin(), name.end(), IsNameRest);
}

TNormalizedCharset NormalizeCharset(const TCharsetDocument& doc) {
  TNormalizedCharset result;
  const TCharsetBytes bytes = doc.PackCharset();
  std::array<bool, 256> placed{};
  auto character = [&](int c) { return bytes.data() + 8 * c; };
  for (int c = 0; c < 256; ++c) {
    // Already given the number of an earlier equal character, so it takes no place of its own.
    if (placed[c]) continue;
    // At most 255 here, since each code adds at most one character, so the number fits the map's
    // byte.
    const int n = result.Count++;
    std::memcpy(result.Charset.data() + 8 * n, character(c), 8);
    result.ScreenMap[c] = uint8_t(n);
    for (int d = c + 1; d < 256; ++d)
      if (!placed[d] && std::memcmp(character(c), character(d), 8) == 0) {
        placed[d] = true;
        result.ScreenMap[d] = uint8_t(n);
      }
  }
  return result;
}

std::vector<TExportBlock> BuildExportBlocks(const TCharsetDocument& doc,
                                            const TExportOptions& options) {
  std::vector<TExportBlock> blocks;
  TNormalizedCharset normalized;
  if (options.EcmImages) {
    const TCharsetBytes bytes = doc.PackCharset();
    blocks.push_back({"charset", {bytes.begin(), bytes.begin() + kEcmImageBytes}});
    // The identity map covers all 256 codes although only 64 images are written, so screen data
    // and tiles keep their bank bits.
    for (int c = 0; c < 256; ++c) normalized.ScreenMap[c] = uint8_t(c);
  } else if (options.Normalize) {
    normalized = NormalizeCharset(doc);
    blocks.push_back({"charset", {normalized.Charset.begin(), normalized.Charset.end()}});
  } else {
    const TCharsetBytes bytes = doc.PackCharset();
    blocks.push_back({"charset", {bytes.begin(), bytes.end()}});
    for (int c = 0; c < 256; ++c) normalized.ScreenMap[c] = uint8_t(c);
  }
  if (options.ScreenData)
    blocks.push_back({"screen", {normalized.ScreenMap.begin(), normalized.ScreenMap.end()}});
  if (options.ColorRAM) {
    TExportBlock colors{"colors", {}};
    // The loops fix the order in the file, row by row, whatever order CellIndex gives the cells in
    // memory.
    for (int row = 0; row < kCellRows; ++row)
      for (int col = 0; col < kCellColumns; ++col)
        colors.Bytes.push_back(doc.ColorRAM[CellIndex(col, row)]);
    blocks.push_back(std::move(colors));
  }
  if (options.LineColors) {
    TExportBlock lines{"linecolors", {}};
    for (const auto& slot : doc.LineColors)
      lines.Bytes.insert(lines.Bytes.end(), slot.begin(), slot.end());
    // The fourth background has no row colors; an ECM program needs it beside them.
    if (doc.Settings().Ecm) lines.Bytes.push_back(doc.D024);
    blocks.push_back(std::move(lines));
  }
  // Relies on ScreenMap having been filled by whichever branch ran above: a cell with code 5 is
  // written as 1 if normalizing made character 5 number 1.
  if (options.Tiles && doc.Tiles && doc.Tiles->Count()) {
    TExportBlock tiles{"tiles", {}};
    for (const TTile& tile : doc.Tiles->Tiles)
      for (uint8_t c : tile.Cells) tiles.Bytes.push_back(normalized.ScreenMap[c]);
    blocks.push_back(std::move(tiles));
  }
  return blocks;
}

std::vector<uint8_t> BuildCharsetExport(const TCharsetDocument& doc,
                                        const TExportOptions& options) {
  std::vector<uint8_t> out;
  // Only a capacity: tiles are not counted in it, and the vector grows when they need more.
  out.reserve(2 + kCharsetSize + 2 * kCellCount + kLineColorSlots * kDisplayHeight);
  if (options.Format == efPRG) {
    // Going through uint64_t makes a negative address wrap: -1 becomes 0xFFFF, and 0x12345 becomes
    // 0x2345.
    const auto address = uint16_t(uint64_t(options.StartAddress) & 0xFFFF);
    out.push_back(uint8_t(address & 0xFF));
    out.push_back(uint8_t(address >> 8));
  }
  for (const TExportBlock& block : BuildExportBlocks(doc, options))
    out.insert(out.end(), block.Bytes.begin(), block.Bytes.end());
  return out;
}

std::vector<uint8_t> BuildExportFile(const TCharsetDocument& doc, const TExportOptions& options) {
  if (!IsSourceExport(options.Format)) return BuildCharsetExport(doc, options);
  const std::string text = BuildSourceExport(doc, options);
  return {text.begin(), text.end()};
}

std::vector<uint8_t> BuildP00Header(const std::string& c64Name) {
  static const char kSignature[] = "C64File";
  // sizeof counts the terminating 0, so these are 8 bytes; with 16 for the name and two zeros they
  // make 26.
  std::vector<uint8_t> header(kSignature, kSignature + sizeof kSignature);
  for (size_t i = 0; i < 16; ++i) {
    int c = i < c64Name.size() ? static_cast<unsigned char>(c64Name[i]) : 0;
    // Must come before the range check: lower case letters lie above "]" and would all turn into
    // "-".
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    // Plain ASCII from space to "]" reads the same in PETSCII; anything else would not.
    if (c && (c < ' ' || c > ']')) c = '-';
    header.push_back(uint8_t(c));
  }
  header.push_back(0);
  header.push_back(0);
  return header;
}

void ExportCharset(TCharsetDocument& doc, const std::string& fileName,
                   const TExportOptions& options, const TWriteFn& write) {
  WriteFileAtomically(fileName, BuildExportFile(doc, options), write);
  // Reached only when the write did not throw, so a failed export leaves the document marked as
  // modified.
  doc.ClearModified();
}
