#pragma once
// A complete C64 program that installs the character set at $3800, selects it and, for a
// multicolor set, switches on multicolor mode and sets $D021..$D023.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/CharsetDocument.h"
#include "document/FileIO.h"

constexpr int kSimpleViewerProgramSize = 115;
constexpr int kSimpleViewerSize = kSimpleViewerProgramSize + 4 + kCharsetSize;  // 2167
extern const std::array<uint8_t, kSimpleViewerProgramSize> kSimpleViewerProgram;

// The program image, the flag byte and three colors at $0872, then the 2048 character bytes. A
// document in ECM gets the ECM viewer of EcmViewer.h instead.
std::vector<uint8_t> BuildSimpleViewer(const TCharsetDocument& doc);
// Writes it (temporary and rename); Modified is not changed. Throws EFileError on failure.
void ExportSimpleViewer(const TCharsetDocument& doc, const std::string& fileName,
                        const TWriteFn& write = {});
