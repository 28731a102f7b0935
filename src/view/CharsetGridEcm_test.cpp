// The charset grid in extended color mode against the VIC-II model: random sets, color RAM and
// backgrounds, every view mode, pixel for pixel; and the Preview's source, the renderer, in hi-res.
#include <gtest/gtest.h>

#include <random>

#include "testing/VicModel.h"
#include "view/CharsetGrid.h"

namespace {

TEST(CharsetGridEcm, TheGridShowsEveryCodeAsTheVicDoes) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    std::mt19937 random(seed);
    TC64CharsetGrid grid;
    TCharsetDocument& doc = grid.Document();
    TCharsetBytes bytes;
    for (auto& b : bytes) b = uint8_t(random());
    doc.UnpackCharset(bytes);
    for (auto& c : doc.ColorRAM)
      c = uint8_t(random());  // high nibbles too: the VIC reads four bits
    std::array<uint8_t, 4> backgrounds;
    for (auto& c : backgrounds) c = uint8_t(random() % 16);
    grid.SetMulticolor(seed == 2);  // ECM turns it off
    grid.SetEcm(true);
    for (int slot = 0; slot < 3; ++slot) grid.SetSlotColor(slot, backgrounds[slot]);
    grid.SetSlotColor(kD024Slot, backgrounds[3]);
    EXPECT_FALSE(grid.Renderer().Multicolor());
    for (TCharsetViewMode mode : {csvm1x1, csvm1x2, csvm2x1, csvm2x2}) {
      grid.SetViewMode(mode);
      grid.ComputeDisplayColors();
      int wrong = 0;
      for (int dy = 0; dy < kDisplayHeight; ++dy)
        for (int dx = 0; dx < kDisplayWidth; ++dx)
          wrong += grid.GetPixel(dx, dy) !=
                   VicEcmDisplayPixel(bytes, doc.ColorRAM, mode, backgrounds, dx, dy);
      EXPECT_EQ(wrong, 0) << "seed " << seed << " view mode " << int(mode);
    }
    // Leaving ECM shows all 256 characters again.
    grid.SetEcm(false);
    grid.SetViewMode(csvm1x1);
    grid.ComputeDisplayColors();
    int wrong = 0;
    for (int dy = 0; dy < kDisplayHeight; ++dy)
      for (int dx = 0; dx < kDisplayWidth; ++dx)
        wrong += grid.GetPixel(dx, dy) !=
                 ((bytes[8 * (32 * (dy / 8) + dx / 8) + dy % 8] >> (7 - dx % 8)) & 1
                      ? doc.ColorRAM[CellIndex(dx / 8, dy / 8)] & 15
                      : backgrounds[0]);
    EXPECT_EQ(wrong, 0) << "seed " << seed << " after ECM";
  }
}

}  // namespace
