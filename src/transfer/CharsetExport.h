#pragma once
// PRG and raw export of a character set, optionally normalized and followed by screen data, color
// RAM and line colors, in the layout C64 programs read.

#include <array>
#include <cstdint>
#include <string>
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

// The Export dialog's format list, in list order (the value is the position).
enum TExportFormat : int { efPRG = 0, efRaw = 1 };
inline constexpr std::array<const char*, 2> kExportFormatCaptions = {"PRG", "Raw Data"};

struct TExportOptions {
  TExportFormat Format = efPRG;
  bool Normalize = false;         // "Normalize"
  bool ScreenData = false;        // "Include Screen Data"
  bool ColorRAM = false;          // "Include Color RAM Data"
  bool LineColors = false;        // "Include $D021, $D022, $D023 Values"
  int64_t StartAddress = 0x4000;  // PRG only; its low 16 bits, low byte first
};

// 2048..2754 bytes: [load address] charset [screen data] [color RAM row by row] [line colors].
std::vector<uint8_t> BuildCharsetExport(const TCharsetDocument& doc, const TExportOptions& options);
// Writes BuildCharsetExport to the file (temporary and rename) and clears Modified; on failure
// throws EFileError and Modified keeps its value.
void ExportCharset(TCharsetDocument& doc, const std::string& fileName,
                   const TExportOptions& options, const TWriteFn& write = {});
