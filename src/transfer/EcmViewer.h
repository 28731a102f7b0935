#pragma once
// The simple viewer of a document in extended color mode: a C64 program that installs the set at
// $3800 as the simple viewer does, turns on ECM ($D011 bit 6, multicolor off in $D016), sets the
// four backgrounds $D021..$D024 and puts the display's 256 screen codes with their color RAM in
// the top left 32 x 8 cells of the screen, so the four banks show as in the charset window.

#include <cstdint>
#include <vector>

#include "document/CharsetDocument.h"

// Where the program loads and starts (BASIC's "0 SYS2061" at $0801, as the simple viewer).
constexpr uint16_t kEcmViewerLoad = 0x0801;
constexpr uint16_t kEcmViewerStart = 2061;

// The whole PRG file, load address first.
std::vector<uint8_t> BuildEcmViewer(const TCharsetDocument& doc);
