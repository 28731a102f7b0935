// Extended color mode in the cell rule, against the VIC-II model of testing/VicModel.h (written
// from the chip's documented behaviour): random sets, screen codes and colors, pixel for pixel.
#include <gtest/gtest.h>

#include <random>

#include "render/CellLook.h"
#include "testing/VicModel.h"

namespace {

struct TRandomEcm {
  TCharsetBytes Bytes;
  TColorRAM Ram;
  std::array<uint8_t, 4> Backgrounds;
};

TRandomEcm RandomEcm(unsigned seed) {
  std::mt19937 random(seed);
  TRandomEcm r;
  for (auto& b : r.Bytes) b = uint8_t(random());
  for (auto& c : r.Ram) c = uint8_t(random() % 16);
  for (auto& c : r.Backgrounds) c = uint8_t(random() % 16);
  return r;
}

TCellLook EcmLook(const std::array<uint8_t, 4>& backgrounds) {
  TCellLook look;
  look.Ecm = true;
  for (int slot = 0; slot < 3; ++slot) look.Globals[slot] = backgrounds[slot];
  look.D024 = backgrounds[3];
  return look;
}

// A screen of random codes drawn through the rule as any screen view draws it: the code's image
// (CellImage), its row colors (CellRowColors with the code), the row's pixels.
TEST(CellLookEcm, RandomScreenCodesShowAsTheVicShowsThem) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const TRandomEcm r = RandomEcm(seed);
    const TCellLook look = EcmLook(r.Backgrounds);
    std::mt19937 random(seed * 7);
    int wrong = 0;
    for (int cell = 0; cell < 200; ++cell) {
      const auto code = uint8_t(random());
      const auto ram = uint8_t(random() % 16);
      for (int y = 0; y < 8; ++y) {
        uint8_t rowSlots[3];
        RowSlotColors(look, y, rowSlots);
        const TCellRowColors c = CellRowColors(look, rowSlots, ram, code);
        const uint8_t row = r.Bytes[8 * CellImage(look, code) + y];
        uint8_t shown[8];
        CellRowPixels(
            c, [&](int i) { return (row >> (7 - i)) & 1; }, shown);
        for (int x = 0; x < 8; ++x)
          wrong += shown[x] != VicEcmPixel(r.Bytes, code, ram, r.Backgrounds, x, y);
      }
    }
    EXPECT_EQ(wrong, 0) << "seed " << seed;
  }
}

TEST(CellLookEcm, TheCharsetDisplayShowsItsCodesAsTheVicDoesInEveryViewMode) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const TRandomEcm r = RandomEcm(seed);
    TCharsetDocument doc;
    doc.UnpackCharset(r.Bytes);
    doc.ColorRAM = r.Ram;
    for (int slot = 0; slot < 4; ++slot)
      doc.SetSlotColor(slot < 3 ? slot : kD024Slot, r.Backgrounds[slot]);
    doc.Multicolor = seed % 2;  // ECM wins over a multicolor flag left on
    doc.SetEcm(true);
    for (TCharsetViewMode mode : {csvm1x1, csvm1x2, csvm2x1, csvm2x2}) {
      doc.SetViewMode(mode);
      int wrong = 0;
      for (int dy = 0; dy < kDisplayHeight; ++dy)
        for (int dx = 0; dx < kDisplayWidth; ++dx)
          wrong += DisplayColor(doc, dx, dy) !=
                   VicEcmDisplayPixel(r.Bytes, r.Ram, mode, r.Backgrounds, dx, dy);
      EXPECT_EQ(wrong, 0) << "seed " << seed << " view mode " << int(mode);
    }
  }
}

TEST(CellLookEcm, LineColorsGiveTheFirstThreeBackgroundsPerRowAndD024StaysGlobal) {
  TCharsetDocument doc;
  doc.SetEcm(true);
  doc.LineBasedColor = true;
  doc.D024 = 12;
  for (int bank = 0; bank < 4; ++bank) {
    // Cell row 2 * bank + 1 of the 1x1 display holds codes 64 * bank + 32..63.
    const int dy = 8 * (2 * bank + 1) + 1;
    doc.LineColors[0][dy] = 1;
    doc.LineColors[1][dy] = 2;
    doc.LineColors[2][dy] = 3;
    EXPECT_EQ(DisplayColor(doc, 0, dy), bank == 3 ? 12 : bank + 1) << "bank " << bank;
  }
}

}  // namespace
