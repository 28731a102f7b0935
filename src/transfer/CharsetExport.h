#pragma once
// PRG and raw export of a character set, optionally normalized and followed by screen data, color
// RAM and line colors, in the layout C64 programs read; the same bytes as assembler or C source
// (SourceExport.h).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/CharsetDocument.h"
#include "document/FileIO.h"

// The distinct characters in order of first occurrence (the rest 0), and for every character code
// the index of its normalized character.
struct TNormalizedCharset {
  TCharsetBytes Charset{};
  std::array<uint8_t, 256> ScreenMap{};
  int Count = 0;  // 1..256
};
TNormalizedCharset NormalizeCharset(const TCharsetDocument& doc);

// The Export dialog's format list, in list order (the value is the position). The source formats
// came later and stand after the two binary ones, so positions 0 and 1 keep their meaning.
enum TExportFormat : int {
  efPRG = 0,
  efRaw = 1,
  efAcme = 2,
  efKickAss = 3,
  efCa65 = 4,
  ef64tass = 5,
  efC = 6,
};
inline constexpr std::array<const char*, 7> kExportFormatCaptions = {
    "PRG",         "Raw Data",      "ACME Source", "KickAssembler Source",
    "ca65 Source", "64tass Source", "C Source"};
inline constexpr bool IsSourceExport(int format) {
  return format >= efAcme && format <= efC;
}

// The ca65 segment the source puts its data in unless told otherwise.
inline constexpr const char* kDefaultSourceSegment = "RODATA";

// A label prefix every source language takes: a letter first (64tass reads a leading "_" as a
// local label), then letters, digits and "_".
bool IsLabelPrefix(std::string_view name);
// A ca65 segment name: ca65 takes one between quotes only if it is an identifier, and ld65's
// configuration has to name it too: a letter or "_", then letters, digits and "_".
bool IsSegmentName(std::string_view name);

// The 64 images of extended color mode, 8 bytes each.
constexpr int kEcmImageBytes = 512;

struct TExportOptions {
  TExportFormat Format = efPRG;
  bool Normalize = false;                       // "Normalize"
  bool ScreenData = false;                      // "Include Screen Data"
  bool ColorRAM = false;                        // "Include Color RAM Data"
  bool LineColors = false;                      // "Include $D021, $D022, $D023 Values"
  int64_t StartAddress = 0x4000;                // PRG only; its low 16 bits, low byte first
  std::string Segment = kDefaultSourceSegment;  // ca65 source only
  // Source only: put before every label, so that two sets can live in one program and a program's
  // own names (a "screen" of its own) do not collide with them.
  std::string LabelPrefix = "";
  // "Only the 64 ECM Characters": the charset is characters 0..63 (512 bytes), the images an
  // ECM screen shows; Normalize is left aside then, since a screen code's bank is its background.
  bool EcmImages = false;
  // "Include Tiles": each tile's character codes, row by row (when the set has tiles).
  bool Tiles = false;
};

// One part of the export after the load address, under the label the source gives it:
// "charset", "screen", "colors" or "linecolors".
struct TExportBlock {
  const char* Label;
  std::vector<uint8_t> Bytes;
};
// charset (2048, or 512 with EcmImages) [screen data (256)] [color RAM row by row (256)]
// [line colors (192, and $D024 as a 193rd byte for a document in ECM)] [tiles: width x height
// codes a tile, as CharPad exports them, normalized along with the set].
std::vector<TExportBlock> BuildExportBlocks(const TCharsetDocument& doc,
                                            const TExportOptions& options);

// 2048..2754 bytes: [load address] charset [screen data] [color RAM row by row] [line colors].
// Only PRG has the load address; for a source format these are the bytes the source holds.
std::vector<uint8_t> BuildCharsetExport(const TCharsetDocument& doc, const TExportOptions& options);
// What the file gets: BuildCharsetExport, or for a source format BuildSourceExport's text.
std::vector<uint8_t> BuildExportFile(const TCharsetDocument& doc, const TExportOptions& options);
// The 26 bytes a P00 file begins with, before the PRG's load address: "C64File" and a 0 byte,
// the C64 file name in 16 bytes padded with 0 (upper case; characters a C64 name cannot hold
// become "-"; longer names are cut), a 0 byte and the record size 0, which a PRG has.
constexpr size_t kP00HeaderSize = 26;
std::vector<uint8_t> BuildP00Header(const std::string& c64Name);

// Writes BuildExportFile to the file (temporary and rename) and clears Modified; on failure
// throws EFileError and Modified keeps its value.
void ExportCharset(TCharsetDocument& doc, const std::string& fileName,
                   const TExportOptions& options, const TWriteFn& write = {});
