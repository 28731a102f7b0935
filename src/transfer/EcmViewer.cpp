#include "transfer/EcmViewer.h"

namespace {

// The few instructions the viewer takes, written as the bytes they assemble to.
class TAssembler {
 public:
  explicit TAssembler(std::vector<uint8_t>& out) : Out(out) {}
  uint16_t Here() const { return uint16_t(kEcmViewerLoad + Out.size() - 2); }
  void Op(uint8_t op) { Out.push_back(op); }
  void Op(uint8_t op, uint8_t value) { Out.insert(Out.end(), {op, value}); }
  void Op(uint8_t op, uint16_t address) {
    Out.insert(Out.end(), {op, uint8_t(address & 0xFF), uint8_t(address >> 8)});
  }
  // A branch back to `target`.
  void Branch(uint8_t op, uint16_t target) { Op(op, uint8_t(target - (Here() + 2))); }
  // The absolute operand of the instruction at byte `at` of the file.
  void Patch(size_t at, uint16_t address) {
    Out[at + 1] = uint8_t(address & 0xFF);
    Out[at + 2] = uint8_t(address >> 8);
  }
  size_t Size() const { return Out.size(); }

 private:
  std::vector<uint8_t>& Out;
};

constexpr uint8_t kLdaAbs = 0xAD, kLdaAbsY = 0xB9, kLdaAbsX = 0xBD, kLdyImm = 0xA0, kLdxImm = 0xA2,
                  kStaAbs = 0x8D, kStaAbsY = 0x99, kStaAbsX = 0x9D, kAndImm = 0x29, kOraImm = 0x09,
                  kIny = 0xC8, kDex = 0xCA, kBne = 0xD0, kBpl = 0x10, kRts = 0x60;

}  // namespace

std::vector<uint8_t> BuildEcmViewer(const TCharsetDocument& doc) {
  // Load address, then the BASIC line "0 SYS2061" and the end of the program.
  std::vector<uint8_t> out = {0x01, 0x08, 0x0B, 0x08, 0x00, 0x00, 0x9E,
                              '2',  '0',  '6',  '1',  0x00, 0x00, 0x00};
  TAssembler a(out);
  // The data follow the code; their addresses are filled in once the code's length is known.
  std::vector<size_t> charsetLoads, codeLoads, colorLoads, backgroundLoads;
  a.Op(kLdyImm, uint8_t(0));
  const uint16_t copy = a.Here();
  for (int page = 0; page < 8; ++page) {
    charsetLoads.push_back(a.Size());
    a.Op(kLdaAbsY, uint16_t(0));
    a.Op(kStaAbsY, uint16_t(0x3800 + 256 * page));
  }
  a.Op(kIny);
  a.Branch(kBne, copy);
  // The set at $3800 of the bank at $0000, ECM on, multicolor off.
  a.Op(kLdaAbs, uint16_t(0xD018));
  a.Op(kAndImm, uint8_t(0xF0));
  a.Op(kOraImm, uint8_t(0x0E));
  a.Op(kStaAbs, uint16_t(0xD018));
  a.Op(kLdaAbs, uint16_t(0xD016));
  a.Op(kAndImm, uint8_t(0xEF));
  a.Op(kStaAbs, uint16_t(0xD016));
  a.Op(kLdaAbs, uint16_t(0xD011));
  a.Op(kOraImm, uint8_t(0x40));
  a.Op(kStaAbs, uint16_t(0xD011));
  for (int k = 0; k < 4; ++k) {
    backgroundLoads.push_back(a.Size());
    a.Op(kLdaAbs, uint16_t(0));
    a.Op(kStaAbs, uint16_t(0xD021 + k));
  }
  // The 32 x 8 display into the screen at $0400 and the color RAM at $D800, 40 cells a row.
  a.Op(kLdxImm, uint8_t(31));
  const uint16_t cells = a.Here();
  for (int row = 0; row < kCellRows; ++row) {
    codeLoads.push_back(a.Size());
    a.Op(kLdaAbsX, uint16_t(0));
    a.Op(kStaAbsX, uint16_t(0x0400 + 40 * row));
    colorLoads.push_back(a.Size());
    a.Op(kLdaAbsX, uint16_t(0));
    a.Op(kStaAbsX, uint16_t(0xD800 + 40 * row));
  }
  a.Op(kDex);
  a.Branch(kBpl, cells);
  a.Op(kRts);

  const uint16_t backgrounds = a.Here();
  for (int k = 0; k < 4; ++k) {
    a.Patch(backgroundLoads[size_t(k)], uint16_t(backgrounds + k));
    out.push_back(uint8_t(doc.SlotColor(k < 3 ? k : kD024Slot) & 15));
  }
  const uint16_t codes = a.Here();
  for (int row = 0; row < kCellRows; ++row) {
    a.Patch(codeLoads[size_t(row)], uint16_t(codes + kCellColumns * row));
    for (int col = 0; col < kCellColumns; ++col)
      out.push_back(uint8_t(CharacterAtCell(doc.ViewMode(), col, row)));
  }
  const uint16_t colors = a.Here();
  for (int row = 0; row < kCellRows; ++row) {
    a.Patch(colorLoads[size_t(row)], uint16_t(colors + kCellColumns * row));
    for (int col = 0; col < kCellColumns; ++col)
      out.push_back(uint8_t(doc.ColorRAM[CellIndex(col, row)] & 15));
  }
  const uint16_t charset = a.Here();
  for (int page = 0; page < 8; ++page)
    a.Patch(charsetLoads[size_t(page)], uint16_t(charset + 256 * page));
  const TCharsetBytes bytes = doc.PackCharset();
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}
