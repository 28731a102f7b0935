#pragma once
// Import of 2048 character bytes from files made for or by a C64. The formats differ only in how
// many leading bytes are passed over before the user's offset; no header is checked.

#include <array>
#include <cstdint>
#include <string>

#include "document/CharsetDocument.h"

// Format codes as the importer and the settings know them.
enum TC64ImportFormat : int {
  c64ifRaw = 0,    // nothing passed over
  c64ifPRG = 1,    // 2 bytes of load address
  c64ifP00 = 2,    // 26 bytes of header + 2 of load address
  c64ifC64 = 3,    // 26 bytes of header + 2 of load address
  c64ifCCS64 = 4,  // 1148 bytes of freeze file
};

// The Import dialog's format list, in list order. Position i has code i + 1, except the last
// position ("Raw Data"), which has code 0.
inline constexpr std::array<const char*, 5> kImportFormatCaptions = {
    "PRG", "P00", "C64", "CCS64 Freeze File", "Raw Data"};
int ImportFormatCodeAt(int position);  // a position outside 0..4 gives code 0
// The list position of a code; -1 for a code outside 0..4 (the list then stays as it is).
int ImportFormatPosition(int code);
// Bytes passed over before the offset; codes outside 0..4 pass over nothing.
int ImportHeaderSize(int code);

// By the upper-cased extension: ".PRG" 1, ".P00" 2, ".C64" 3, anything else 0. No extension ever
// selects the CCS64 format.
int FormatForFile(const std::string& fileName);
// True for ".PRG", ".P00" and ".C64" in any case.
bool IsImportableFile(const std::string& fileName);

// Reads up to 2048 bytes after the format's header and `offset` further bytes (a negative offset
// counts as 0) and makes them the document's pixels; a short file fills the rest with 0, an offset
// beyond the end gives an empty set, neither is an error. Only the pixels change; Modified is
// cleared. Throws EFileError (naming the file) when the file cannot be opened or read.
void ImportC64File(TCharsetDocument& doc, const std::string& fileName, int formatCode,
                   int64_t offset);
// The same, on bytes already in memory (tests, and callers that read the file themselves).
TCharsetBytes ExtractC64Charset(const uint8_t* data, size_t size, int formatCode, int64_t offset);
