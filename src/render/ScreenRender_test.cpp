#include "render/ScreenRender.h"

#include <gtest/gtest.h>

#include "testing/VicModel.h"

namespace {

// A small screen over a set whose characters are varied bytes, with every color RAM value, in
// each mode the document can be in: the picture is the VIC-II's, pixel for pixel.
TEST(ScreenRender, EveryCellShowsAsTheVicShowsItInEachMode) {
  TCharsetBytes set{};
  for (size_t i = 0; i < set.size(); ++i) set[i] = uint8_t(i * 37 + (i >> 3) * 11);
  TCharScreen screen(16, 3);
  std::vector<uint8_t> codes, colors;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 16; ++x) {
      screen.At(x, y) = {uint8_t(x * 17 + y * 5), uint8_t(x)};
      codes.push_back(screen.At(x, y).Code);
      colors.push_back(uint8_t(x));
    }
  const struct {
    const char* name;
    bool multicolor, rule, vicMulticolor;
  } modes[] = {
      {"hi-res", false, false, false},
      {"multicolor under the rule", true, true, true},
      // The charset's display may show every cell as pairs, a screen shows what the C64 does.
      {"multicolor without the rule", true, false, true},
  };
  for (const auto& m : modes) {
    TCharsetSettings settings;
    settings.Multicolor = m.multicolor;
    settings.C64ColorRule = m.rule;
    settings.LineBasedColor = true;  // a screen has no rows of its own colors
    settings.BackgroundColor = 6;
    settings.D022 = 2;
    settings.D023 = 9;
    const TIndexImage picture = RenderScreen(set, screen, ScreenLookOf(settings));
    ASSERT_EQ(picture.Width, 128);
    ASSERT_EQ(picture.Height, 24);
    int wrong = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 128; ++x)
        wrong += picture.At(x, y) != VicScreenPixel(set.data(), codes.data(), colors.data(), 16,
                                                    m.vicMulticolor, {6, 2, 9}, x, y);
    EXPECT_EQ(wrong, 0) << m.name;
  }
}

TEST(ScreenRender, BorderSurroundsThePictureAndPartsAreClippedToTheScreen) {
  TCharsetBytes set{};
  set[8 * 1] = 0x80;  // character 1: its top-left pixel set
  TCharScreen screen(3, 2, {1, 5});
  screen.Border = 2;
  const TCellLook look = ScreenLookOf(TCharsetSettings{});
  const TIndexImage framed = RenderScreen(set, screen, look, true);
  EXPECT_EQ(framed.Width, 24 + 2 * kScreenBorderPixels);
  EXPECT_EQ(framed.Height, 16 + 2 * kScreenBorderPixels);
  EXPECT_EQ(framed.At(0, 0), 2);
  EXPECT_EQ(framed.At(kScreenBorderPixels, kScreenBorderPixels), 5);
  EXPECT_EQ(framed.At(kScreenBorderPixels + 1, kScreenBorderPixels), 0);
  EXPECT_EQ(framed.At(framed.Width - 1, framed.Height - 1), 2);

  const TIndexImage part = RenderScreenCells(set, screen, look, 2, 1, 5, 5);
  EXPECT_EQ(part.Width, 8);
  EXPECT_EQ(part.Height, 8);
  EXPECT_EQ(part.At(0, 0), 5);
}

}  // namespace
