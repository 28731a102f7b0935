#include "transfer/ScreenViewer.h"

#include <stdexcept>

// Loads at $0801: the BASIC line "0 SYS2061", then machine code that copies the eight pages of
// characters to $3800 and the 1000 screen codes and color RAM values to $0400 and $D800 (four
// pages each, the last one overlapping the third so that exactly 1000 bytes are written), stores
// $1E in $D018 (screen $0400, characters $3800), copies the border and the three colors to
// $D020..$D023, sets or clears $D016's multicolor bit by the flag byte, and jumps to itself.
// The data follow at $08A1: flag, border, $D021, $D022, $D023, characters, codes, colors.
// clang-format off
const std::array<uint8_t, kScreenViewerProgramSize> kScreenViewerProgram = {
    0x01, 0x08, 0x0B, 0x08, 0x00, 0x00, 0x9E, 0x32, 0x30, 0x36, 0x31, 0x00, 0x00, 0x00, 0xA2, 0x00,
    0xBD, 0xA6, 0x08, 0x9D, 0x00, 0x38, 0xBD, 0xA6, 0x09, 0x9D, 0x00, 0x39, 0xBD, 0xA6, 0x0A, 0x9D,
    0x00, 0x3A, 0xBD, 0xA6, 0x0B, 0x9D, 0x00, 0x3B, 0xBD, 0xA6, 0x0C, 0x9D, 0x00, 0x3C, 0xBD, 0xA6,
    0x0D, 0x9D, 0x00, 0x3D, 0xBD, 0xA6, 0x0E, 0x9D, 0x00, 0x3E, 0xBD, 0xA6, 0x0F, 0x9D, 0x00, 0x3F,
    0xBD, 0xA6, 0x10, 0x9D, 0x00, 0x04, 0xBD, 0xA6, 0x11, 0x9D, 0x00, 0x05, 0xBD, 0xA6, 0x12, 0x9D,
    0x00, 0x06, 0xBD, 0x8E, 0x13, 0x9D, 0xE8, 0x06, 0xBD, 0x8E, 0x14, 0x9D, 0x00, 0xD8, 0xBD, 0x8E,
    0x15, 0x9D, 0x00, 0xD9, 0xBD, 0x8E, 0x16, 0x9D, 0x00, 0xDA, 0xBD, 0x76, 0x17, 0x9D, 0xE8, 0xDA,
    0xE8, 0xD0, 0x9D, 0xA9, 0x1E, 0x8D, 0x18, 0xD0, 0xAD, 0xA2, 0x08, 0x8D, 0x20, 0xD0, 0xAD, 0xA3,
    0x08, 0x8D, 0x21, 0xD0, 0xAD, 0xA4, 0x08, 0x8D, 0x22, 0xD0, 0xAD, 0xA5, 0x08, 0x8D, 0x23, 0xD0,
    0xAD, 0x16, 0xD0, 0x29, 0xEF, 0xAC, 0xA1, 0x08, 0xF0, 0x02, 0x09, 0x10, 0x8D, 0x16, 0xD0, 0x4C,
    0x9E, 0x08,
};
// clang-format on

namespace {

// The file's offset as a C64 address (the file loads at $0801, after its two address bytes).
uint16_t AddressOf(size_t offset) {
  return uint16_t(0x0801 + offset - 2);
}

// In ECM the program's final JMP goes here instead: LDA $D011, ORA #$40, STA $D011,
// LDA #d024, STA $D024, and the JMP to itself.
void AppendEcmTail(std::vector<uint8_t>& out, uint8_t d024) {
  const uint16_t tail = AddressOf(out.size());
  out[kScreenViewerStayOffset + 1] = uint8_t(tail & 0xFF);
  out[kScreenViewerStayOffset + 2] = uint8_t(tail >> 8);
  const uint16_t stay = uint16_t(tail + kScreenViewerEcmTailSize - 3);
  out.insert(out.end(), {0xAD, 0x11, 0xD0, 0x09, 0x40, 0x8D, 0x11, 0xD0, 0xA9, uint8_t(d024 & 15),
                         0x8D, 0x24, 0xD0, 0x4C, uint8_t(stay & 0xFF), uint8_t(stay >> 8)});
}

}  // namespace

std::vector<uint8_t> BuildScreenViewer(const TCharsetDocument& doc) {
  if (!doc.Screen) throw std::invalid_argument("the document has no screen");
  const TCharScreen& screen = *doc.Screen;
  std::vector<uint8_t> out(kScreenViewerProgram.begin(), kScreenViewerProgram.end());
  const bool ecm = doc.Settings().Ecm;
  out.reserve(kScreenViewerSize + kScreenViewerEcmTailSize);
  out.push_back(doc.Multicolor && !ecm ? 1 : 0);
  out.push_back(screen.Border & 15);
  out.push_back(doc.GlobalBackgroundColor & 15);
  out.push_back(doc.GlobalColor1 & 15);
  out.push_back(doc.GlobalColor2 & 15);
  const TCharsetBytes bytes = doc.PackCharset();
  out.insert(out.end(), bytes.begin(), bytes.end());
  for (int pass = 0; pass < 2; ++pass)
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 40; ++x) {
        const TScreenCell cell = screen.Contains(x, y) ? screen.At(x, y) : TScreenCell{};
        out.push_back(pass == 0 ? cell.Code : cell.Color & 15);
      }
  if (ecm) AppendEcmTail(out, doc.D024);
  return out;
}

int ScreenViewerStayOffset(const TCharsetDocument& doc) {
  return doc.Settings().Ecm ? kScreenViewerSize + kScreenViewerEcmTailSize - 3
                            : kScreenViewerStayOffset;
}
