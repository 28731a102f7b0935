// A screen in extended color mode against the VIC-II model: random sets, screens of every code
// and colors, pixel for pixel, inside the border.
#include <gtest/gtest.h>

#include <random>

#include "render/ScreenRender.h"
#include "testing/VicModel.h"

namespace {

TEST(ScreenRenderEcm, RandomScreensShowAsTheVicShowsThem) {
  for (unsigned seed = 1; seed <= 10; ++seed) {
    std::mt19937 random(seed);
    TCharsetBytes set;
    for (auto& b : set) b = uint8_t(random());
    TCharScreen screen(int(1 + random() % 40), int(1 + random() % 25));
    screen.Border = uint8_t(random() % 16);
    for (int y = 0; y < screen.Height(); ++y)
      for (int x = 0; x < screen.Width(); ++x)
        screen.At(x, y) = {uint8_t(random()), uint8_t(random() % 16)};
    TCharsetSettings s;
    std::array<uint8_t, 4> backgrounds;
    for (auto& c : backgrounds) c = uint8_t(random() % 16);
    for (int slot = 0; slot < 4; ++slot)
      s.SetSlotColor(slot < 3 ? slot : kD024Slot, backgrounds[size_t(slot)]);
    s.SetMode(seed % 2, true);  // a multicolor flag asked for with it gives way to ECM
    const TIndexImage image = RenderScreen(set, screen, ScreenLookOf(s), true);
    int wrong = 0;
    for (int y = 0; y < 8 * screen.Height(); ++y)
      for (int x = 0; x < 8 * screen.Width(); ++x) {
        const TScreenCell& cell = screen.At(x / 8, y / 8);
        wrong += image.At(kScreenBorderPixels + x, kScreenBorderPixels + y) !=
                 VicEcmPixel(set, cell.Code, cell.Color, backgrounds, x, y);
      }
    EXPECT_EQ(wrong, 0) << "seed " << seed;
    EXPECT_EQ(image.At(0, 0), screen.Border);
  }
}

}  // namespace
