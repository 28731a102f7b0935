#pragma once
// A complete C64 program that shows a document's screen: it installs the character set at $3800,
// the top-left 40 x 25 cells of the screen at $0400 and their color RAM at $D800, points $D018
// at both, sets the border, $D021..$D023 and, for a multicolor set, multicolor mode, and then
// stays, so the picture holds until the machine is reset. A document in ECM gets a short tail
// after the data that turns on ECM ($D011 bit 6) and sets $D024 before it stays.

#include <array>
#include <cstdint>
#include <vector>

#include "document/CharsetDocument.h"

constexpr int kScreenViewerProgramSize = 162;
// Offset in the file of the JMP to itself that ends the program (a harness may put an RTS there).
constexpr int kScreenViewerStayOffset = 0x089E - 0x0801 + 2;
constexpr int kScreenViewerSize = kScreenViewerProgramSize + 5 + kCharsetSize + 2 * 1000;
// The ECM tail's length; an ECM viewer is kScreenViewerSize + this long.
constexpr int kScreenViewerEcmTailSize = 16;
extern const std::array<uint8_t, kScreenViewerProgramSize> kScreenViewerProgram;

// The program, the flag byte (multicolor), the border and three colors, the 2048 character
// bytes, the 1000 screen codes and the 1000 color RAM values. A screen smaller than 40 x 25 is
// filled out with the cells a new screen has (character 32 in light blue). Throws
// std::invalid_argument when the document has no screen. In ECM the flag byte is 0 and the
// ECM tail follows the color RAM values.
std::vector<uint8_t> BuildScreenViewer(const TCharsetDocument& doc);
// Offset in the file of the viewer's final JMP to itself: kScreenViewerStayOffset, or the end
// of the ECM tail in ECM.
int ScreenViewerStayOffset(const TCharsetDocument& doc);
