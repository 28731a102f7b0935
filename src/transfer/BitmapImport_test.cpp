#include "transfer/BitmapImport.h"

#include <gtest/gtest.h>

namespace {

TRgbImage Filled(int w, int h, TRgb c) {
  TRgbImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Set(x, y, c);
  return image;
}

int CountSet(const TCharsetDocument& doc) {
  int n = 0;
  for (uint8_t p : doc.PixelPlane) n += p;
  return n;
}

TEST(BitmapImport, BrightnessAndCandidateChoice) {
  EXPECT_EQ(Brightness({255, 0, 0}), 75);
  EXPECT_EQ(Brightness({0, 0, 255}), 28);
  EXPECT_EQ(Brightness({255, 255, 255}), 255);
  const int multicolor[] = {0, 68, 108, 149};
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(Brightness(PaletteColor(kMulticolorCandidates[k])), multicolor[k]);

  const struct {
    int brightness;
    bool multicolor;
    int choice;
  } cases[] = {
      {0, true, 0},    {33, true, 0},   {34, true, 1},  {68, true, 1},
      {88, true, 2},   {128, true, 2},  {129, true, 3}, {255, true, 3},
      {127, false, 0}, {128, false, 1}, {0, false, 0},  {255, false, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseCandidate(c.brightness, c.multicolor), c.choice)
        << c.brightness << (c.multicolor ? " multicolor" : " hi-res");
}

TEST(BitmapImport, HiresWhiteAndBlackAndTheColorSettings) {
  TCharsetDocument doc;
  doc.SetViewMode(csvm2x2);
  doc.Multicolor = true;
  ConvertPicture(doc, Filled(256, 64, {255, 255, 255}), false, false);
  EXPECT_EQ(CountSet(doc), 256 * 64);  // column 255 too
  EXPECT_FALSE(doc.Multicolor);
  EXPECT_EQ(doc.ViewMode(), csvm1x1);
  EXPECT_EQ(doc.GlobalBackgroundColor, 0);
  EXPECT_EQ(doc.ColorRAM[200], 1);
  EXPECT_FALSE(doc.Modified());

  ConvertPicture(doc, Filled(300, 80, {0, 0, 0}), false, true);
  EXPECT_EQ(CountSet(doc), 0);
}

TEST(BitmapImport, SmallPicturesFillOnlyTheTopLeft) {
  TCharsetDocument doc;
  ConvertPicture(doc, Filled(10, 10, {255, 255, 255}), false, false);
  EXPECT_EQ(CountSet(doc), 100);
  EXPECT_EQ(doc.PixelPlane[PlaneIndex(9, 9)], 1);
  EXPECT_EQ(doc.PixelPlane[PlaneIndex(10, 9)], 0);

  // Multicolor halves 10 columns to 5 pairs filling columns 0..9; white is candidate 3 (%11).
  TCharsetDocument multi;
  ConvertPicture(multi, Filled(10, 10, {255, 255, 255}), true, false);
  EXPECT_EQ(CountSet(multi), 100);
  EXPECT_EQ(multi.PixelPlane[PlaneIndex(9, 9)], 1);
  EXPECT_EQ(multi.GlobalColor1, 11);
  EXPECT_EQ(multi.GlobalColor2, 12);
  EXPECT_EQ(multi.ColorRAM[0], 15);
  EXPECT_TRUE(multi.Multicolor);
}

TEST(BitmapImport, MulticolorPairsAndHalving) {
  // Columns alternate candidate colors 11 and 12 (brightness 68 and 108): each pair averages to
  // brightness 88, candidate 1 or 2 by distance 20 each, so the later one, %10.
  TRgbImage picture(320, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 320; ++x) picture.Set(x, y, PaletteColor(x % 2 ? 12 : 11));
  TRgbImage halved = picture;
  HalvePicture(halved);
  EXPECT_EQ(halved.Width, 128);
  EXPECT_EQ(halved.At(127, 63), (TRgb{88, 88, 88}));

  TCharsetDocument doc;
  ConvertPicture(doc, picture, true, false);
  for (int x = 0; x < 256; x += 2) {
    ASSERT_EQ(doc.PixelPlane[PlaneIndex(x, 5)], 1) << x;
    ASSERT_EQ(doc.PixelPlane[PlaneIndex(x + 1, 5)], 0) << x;
  }
  // Halving averages each channel with integer division.
  TRgbImage odd(3, 1);
  odd.Set(0, 0, {1, 2, 255});
  odd.Set(1, 0, {2, 5, 254});
  HalvePicture(odd);
  EXPECT_EQ(odd.Width, 1);
  EXPECT_EQ(odd.At(0, 0), (TRgb{1, 3, 254}));
}

TEST(BitmapImport, DitherWeightsRoundHalvesToEvenAndClamp) {
  TRgbImage picture(3, 2);
  picture.Set(2, 0, {250, 10, 0});
  picture.Set(0, 1, {0, 0, 1});
  // Red 100 and green -100 show the weights and the clamping; blue 8 the rounding of halves.
  DiffuseError(picture, 1, 0, 100, -100, 8);
  EXPECT_EQ(picture.At(2, 0), (TRgb{255, 0, 4}));  // 7/16: 43.75, -43.75, 3.5 -> 4
  EXPECT_EQ(picture.At(0, 1), (TRgb{6, 0, 2}));    // 1/16: 6.25, -6.25, 1 + 0.5 -> 2
  EXPECT_EQ(picture.At(1, 1), (TRgb{31, 0, 2}));   // 5/16: 31.25, 2.5 -> 2
  EXPECT_EQ(picture.At(2, 1), (TRgb{19, 0, 2}));   // 3/16: 18.75, 1.5 -> 2
  EXPECT_EQ(picture.At(0, 0), (TRgb{0, 0, 0}));    // nothing goes left or up
  EXPECT_EQ(picture.At(1, 0), (TRgb{0, 0, 0}));

  // At the picture's edges the error is dropped, never written outside.
  TRgbImage one(1, 1);
  DiffuseError(one, 0, 0, 255, 255, 255);
  EXPECT_EQ(one.At(0, 0), (TRgb{0, 0, 0}));
  EXPECT_EQ(one.Pixels.size(), 3u);
}

TEST(BitmapImport, DitherMixesCandidatesInProportion) {
  // Grey 200 is nearer white than black: without dither all white, with it some black.
  TCharsetDocument plain, dithered;
  ConvertPicture(plain, Filled(64, 8, {200, 200, 200}), false, false);
  ConvertPicture(dithered, Filled(64, 8, {200, 200, 200}), false, true);
  EXPECT_EQ(CountSet(plain), 64 * 8);
  const int set = CountSet(dithered);
  EXPECT_NEAR(set, 64 * 8 * 200 / 255, 16);
}

}  // namespace
