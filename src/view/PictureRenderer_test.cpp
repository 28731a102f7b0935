#include "view/PictureRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// A render target with padded rows, like a QImage's.
struct TBuffer {
  TBuffer(int w, int h, TPixelFormat format = pfBgr24)
      : Width(w),
        Height(h),
        Format(format),
        Bpp(BytesPerPixel(format)),
        Stride(Bpp * w + 5),
        Bytes(size_t(Stride) * h, 0xAB) {}
  TRenderTarget Target() { return {Bytes.data(), Width, Height, Stride, Format}; }
  // As TColor ($00BBGGRR); a 32-bit pixel whose top byte is not $FF gives an impossible color.
  TColor At(int x, int y) const {
    const uint8_t* p = &Bytes[size_t(y) * Stride + size_t(Bpp) * x];
    if (Format == pfBgr24) return TColor(p[0]) << 16 | TColor(p[1]) << 8 | p[2];
    uint32_t word;
    std::memcpy(&word, p, 4);
    if (word >> 24 != 0xFF) return 0xFF000000u;
    return (word & 0xFF) << 16 | (word & 0xFF00) | (word >> 16 & 0xFF);
  }
  int Width, Height;
  TPixelFormat Format;
  int Bpp;
  std::ptrdiff_t Stride;
  std::vector<uint8_t> Bytes;
};

constexpr TPixelFormat kFormats[] = {pfBgr24, pfXrgb32};

constexpr TColor kVoid = 0x123456, kMinor = 0x0000AA, kMajor = 0x00BB00;

TC64PictureRenderer MakeRenderer(int ps, bool multicolor, TC64GridStyle style, int gw, int mw) {
  TC64PictureRenderer r;
  r.SetPixelSize(ps);
  r.SetMulticolor(multicolor);
  r.SetGridStyle(style);
  r.SetGridLineWidth(gw);
  r.SetMajorGridLineWidth(mw);
  r.SetVoidColor(kVoid);
  r.SetGridLineColor(kMinor);
  r.SetMajorGridLineColor(kMajor);
  return r;
}

// Every pixel of a full render, in every pixel format, must be the color of the rule.
void ExpectRenderMatchesRule(const TC64PictureRenderer& r, int w, int h) {
  for (TPixelFormat format : kFormats) {
    TBuffer b(w, h, format);
    r.Render(b.Target());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(b.At(x, y), r.ColorAt(x, y))
            << "format " << int(format) << " at " << x << "," << y;
  }
}

TEST(PictureRendererTest, ConstructionValuesAreStoredAsTheyAre) {
  TC64PictureRenderer r;
  EXPECT_EQ(r.BitsWide(), 256);
  EXPECT_EQ(r.BitsHigh(), 63);
  EXPECT_EQ(r.PixelSize(), 2);
  EXPECT_EQ(r.MajorGridLineWidth(), 2);  // more than PixelSize - 1: the setter alone lowers
  EXPECT_EQ(r.GridLineWidth(), 1);
  EXPECT_EQ(r.GridStyle(), gsNormal);
  EXPECT_EQ(r.MajorGridStep(), 8);
  EXPECT_EQ(r.VoidColor(), 0xFFFFFFu);
  EXPECT_EQ(r.GridLineColor(), 0xC0C0C0u);
  EXPECT_EQ(r.GetPixel(5, 17), 1);  // test pattern y mod 16
  EXPECT_EQ(r.GetPixel(300, 199), 199 % 16);
  EXPECT_EQ(r.Palette(2), 0x2B3768u);
  EXPECT_EQ(r.Palette(14), 0xB55E6Cu);
}

TEST(PictureRendererTest, SetterRulesClampAndRound) {
  struct Case {
    int wideIn, wideOut, highIn, highOut;
  } cases[] = {{7, 8, 0, 1}, {0, 2, 250, 200}, {321, 320, 200, 200}, {-5, 2, 1, 1}};
  for (const Case& c : cases) {
    TC64PictureRenderer r;
    r.SetBitsWide(c.wideIn);
    r.SetBitsHigh(c.highIn);
    EXPECT_EQ(r.BitsWide(), c.wideOut) << c.wideIn;
    EXPECT_EQ(r.BitsHigh(), c.highOut) << c.highIn;
  }
  TC64PictureRenderer r;
  r.SetMajorGridStep(1);
  EXPECT_EQ(r.MajorGridStep(), 2);
  r.SetMajorGridStep(7);
  EXPECT_EQ(r.MajorGridStep(), 8);
  r.SetPixelSize(0);
  EXPECT_EQ(r.PixelSize(), 1);
  EXPECT_EQ(r.GridLineWidth(), 0);
  EXPECT_EQ(r.MajorGridLineWidth(), 0);
  r.SetPixelSize(8);  // widths are not raised again
  EXPECT_EQ(r.GridLineWidth(), 0);
  r.SetGridLineWidth(5);
  EXPECT_EQ(r.GridLineWidth(), 2);
  r.SetPixelSize(2);
  EXPECT_EQ(r.GridLineWidth(), 1);
  r.SetMajorGridLineWidth(2);
  EXPECT_EQ(r.MajorGridLineWidth(), 1);
  r.SetViewOrigin(-3, -1);
  EXPECT_EQ(r.ViewX(), 0);
  EXPECT_EQ(r.ViewY(), 0);
}

TEST(PictureRendererTest, MulticolorKeepsViewXEven) {
  TC64PictureRenderer r;
  r.SetViewX(5);
  r.SetMulticolor(true);
  EXPECT_EQ(r.ViewX(), 6);
  r.SetViewX(3);
  EXPECT_EQ(r.ViewX(), 4);
  r.SetMulticolor(false);
  r.SetViewX(3);
  EXPECT_EQ(r.ViewX(), 3);
}

TEST(PictureRendererTest, OnlyRealChangesRequestARedraw) {
  TC64PictureRenderer r;
  r.ClearRepaintState();
  EXPECT_FALSE(r.SetPixelSize(2));
  EXPECT_FALSE(r.SetBitsWide(255));  // raised to 256, the current value
  EXPECT_FALSE(r.SetGridStyle(gsNormal));
  EXPECT_FALSE(r.SetVoidColor(0xFFFFFF));
  EXPECT_FALSE(r.SetViewOrigin(0, 0));
  EXPECT_FALSE(r.FullRedrawPending());
  EXPECT_TRUE(r.SetGridLineColor(1));
  EXPECT_TRUE(r.FullRedrawPending());
}

TEST(PictureRendererTest, SetPixelStoresModSixteenAndTracksTheDirtyRectangle) {
  TC64PictureRenderer r;
  r.ClearRepaintState();
  EXPECT_TRUE(r.SetPixel(10, 10, 17));
  EXPECT_EQ(r.GetPixel(10, 10), 1);
  ASSERT_TRUE(r.Dirty());
  EXPECT_EQ(r.DirtyRect(), (TGridRect{20, 20, 22, 22}));
  r.ClearRepaintState();
  EXPECT_FALSE(r.SetPixel(10, 10, 1));
  EXPECT_FALSE(r.Dirty());
  r.SetPixel(3, 40, 0);
  r.SetPixel(12, 2, 0);
  EXPECT_EQ(r.DirtyRect(), (TGridRect{6, 4, 26, 82}));
  EXPECT_FALSE(r.SetPixel(320, 0, 5));
  EXPECT_FALSE(r.SetPixel(0, -1, 5));
  EXPECT_EQ(r.GetPixel(320, 0), 0);
  EXPECT_EQ(r.GetPixel(0, -1), 0);
  r.SetPixel(0, 199, 9);
  EXPECT_EQ(r.GetPixel(0, 199), 9);
}

TEST(PictureRendererTest, DirtyCellIsDoubleWideInMulticolor) {
  TC64PictureRenderer r;
  r.SetMulticolor(true);
  r.SetPixelSize(3);
  r.SetViewOrigin(4, 1);
  r.ClearRepaintState();
  r.SetPixel(10, 5, 0);
  EXPECT_EQ(r.DirtyRect(), (TGridRect{18, 12, 24, 15}));
}

// The changed picture pixels are kept apart from the dirty rectangle: a paint clears the one, a
// mirror of the picture takes the other, and neither moves with the view or the pixel size.
TEST(PictureRendererTest, ChangedPixelsAreTakenInPictureCoordinates) {
  TC64PictureRenderer r;
  r.SetPixelSize(5);
  r.SetViewOrigin(16, 8);
  (void)r.TakeChangedPixels();  // the test pattern's construction
  EXPECT_LT(r.TakeChangedPixels().Right, 0);
  r.SetPixel(40, 3, r.GetPixel(40, 3));  // no change
  EXPECT_LT(r.TakeChangedPixels().Right, 0);
  r.SetPixel(40, 3, r.GetPixel(40, 3) + 1);
  r.ClearRepaintState();  // a paint in between forgets the dirty rectangle, not the change
  const uint8_t run[3] = {7, 7, 7};
  r.SetPixelRun(60, 100, 2, run, 3);  // columns 100, 102, 104
  EXPECT_EQ(r.TakeChangedPixels(), (TGridRect{40, 3, 104, 60}));
  EXPECT_LT(r.TakeChangedPixels().Right, 0);
  const uint8_t joined[2] = {0, 1};
  r.SetPairRun(9, 20, joined, 2);  // pair 21: columns 42 and 43
  EXPECT_EQ(r.TakeChangedPixels(), (TGridRect{42, 9, 42, 9}));
  r.SetPairRun(9, 20, joined, 2);
  EXPECT_LT(r.TakeChangedPixels().Right, 0);
}

TEST(PictureRendererTest, CoordinateConversions) {
  TC64PictureRenderer r;
  r.SetPixelSize(4);
  r.SetViewOrigin(8, 16);
  EXPECT_EQ(r.ScreenToPixel(9, 3), (TGridPoint{10, 16}));
  EXPECT_EQ(r.ScreenToPixel(-3, -5), (TGridPoint{8, 15}));  // truncation toward zero
  EXPECT_EQ(r.ScreenRectToPixelRect({4, 8, 19, 11}), (TGridRect{9, 18, 12, 18}));
  EXPECT_EQ(r.PixelRectToScreenRect({9, 18, 12, 18}), (TGridRect{4, 8, 19, 11}));
}

TEST(PictureRendererTest, RenderRuleOnASmallView) {
  // ps 4, minor width 1, major width 2 every 8 picture pixels, hi-res, picture 16 x 12.
  TC64PictureRenderer r = MakeRenderer(4, false, gsMajorMinor, 1, 2);
  r.SetBitsSize(16, 12);
  r.SetPixel(0, 0, 5);
  const TColor c5 = r.Palette(5);
  EXPECT_EQ(r.ColorAt(0, 0), c5);
  EXPECT_EQ(r.ColorAt(2, 2), c5);
  EXPECT_EQ(r.ColorAt(3, 0), kMinor);   // last column of the pixel
  EXPECT_EQ(r.ColorAt(0, 3), kMinor);   // last row of the pixel
  EXPECT_EQ(r.ColorAt(30, 5), kMajor);  // picture column 7, its last 2 control columns
  EXPECT_EQ(r.ColorAt(29, 5), r.Palette(1));
  EXPECT_EQ(r.ColorAt(29, 30), kMajor);  // a major row wins over a vertical minor line
  EXPECT_EQ(r.ColorAt(31, 3), kMinor);   // a minor row wins over a vertical major line
  EXPECT_EQ(r.ColorAt(63, 3), kMinor);   // lastX = 63: still picture
  EXPECT_EQ(r.ColorAt(64, 3), kVoid);    // beyond lastX, also in a line row
  EXPECT_EQ(r.ColorAt(64, 30), kVoid);
  EXPECT_EQ(r.ColorAt(64, 0), kVoid);
  EXPECT_EQ(r.ColorAt(5, 48), kVoid);  // picture row 12 >= BitsHigh
  ExpectRenderMatchesRule(r, 70, 52);
}

TEST(PictureRendererTest, NoGridLinesAtPixelSizeOne) {
  TC64PictureRenderer r = MakeRenderer(1, false, gsMajorMinor, 2, 2);
  EXPECT_EQ(r.GridLineWidth(), 0);
  for (int x = 0; x < 256; ++x) EXPECT_EQ(r.ColorAt(x, 7), r.Palette(7)) << x;
  ExpectRenderMatchesRule(r, 300, 70);
}

TEST(PictureRendererTest, MajorLinesFallOnMulticolorCellEdges) {
  TC64PictureRenderer r = MakeRenderer(3, true, gsMajorMinor, 1, 2);
  r.SetPixel(6, 0, 4);  // shown pixel of columns 6, 7: control columns 18..23
  EXPECT_EQ(r.ColorAt(18, 0), r.Palette(4));
  EXPECT_EQ(r.ColorAt(21, 0), r.Palette(4));
  EXPECT_EQ(r.ColorAt(22, 0), kMajor);
  EXPECT_EQ(r.ColorAt(23, 0), kMajor);
  EXPECT_EQ(r.ColorAt(17, 0), kMinor);  // right edge of the shown pixel of columns 4, 5
  EXPECT_EQ(r.ColorAt(24, 0), r.Palette(0));
  ExpectRenderMatchesRule(r, 800, 40);
}

TEST(PictureRendererTest, VoidBeyondThePictureInEveryRow) {
  TC64PictureRenderer r = MakeRenderer(4, false, gsMajorMinor, 1, 2);
  r.SetBitsSize(256, 64);
  TBuffer b(1200, 64 * 4 + 10);
  r.Render(b.Target());
  for (int y = 0; y < b.Height; ++y)
    for (int x = 1024; x < 1200; ++x) ASSERT_EQ(b.At(x, y), kVoid) << x << "," << y;
  EXPECT_NE(b.At(1023, 3), kVoid);
}

TEST(PictureRendererTest, RenderMatchesRuleAcrossSettings) {
  for (int ps : {1, 2, 3, 5, 8, 16, 21})
    for (bool mc : {false, true})
      for (TC64GridStyle style : {gsNone, gsNormal, gsMajorMinor}) {
        TC64PictureRenderer r = MakeRenderer(ps, mc, style, 1, 2);
        r.SetMajorGridStep(4);
        r.SetBitsSize(40, 30);
        r.SetViewOrigin(3, 2);
        SCOPED_TRACE(testing::Message() << "ps " << ps << " mc " << mc << " style " << style);
        ExpectRenderMatchesRule(r, 40 * ps + 17, 30 * ps + 5);
      }
}

// A hi-res picture with some pairs joined, as the display under the C64 color RAM rule makes it:
// the render still follows the rule everywhere, at every offset of the view, and a joined pair
// loses only the minor line between its columns.
TEST(PictureRendererTest, JoinedPairsDropTheLineBetweenTheirColumns) {
  for (int ps : {1, 3, 8})
    for (int viewX : {0, 3, 4}) {
      TC64PictureRenderer r = MakeRenderer(ps, false, gsMajorMinor, 1, 2);
      r.SetBitsSize(40, 12);
      r.SetViewOrigin(viewX, 1);
      for (int y = 0; y < 12; ++y) {
        uint8_t joined[20];
        for (int p = 0; p < 20; ++p) joined[p] = uint8_t((p / 2 + y) % 3 == 0);
        r.SetPairRun(y, 0, joined, 20);
      }
      SCOPED_TRACE(testing::Message() << "ps " << ps << " viewX " << viewX);
      ExpectRenderMatchesRule(r, 40 * ps + 9, 12 * ps + 3);
    }
  TC64PictureRenderer r = MakeRenderer(4, false, gsMajorMinor, 1, 2);
  r.SetBitsSize(16, 4);
  const uint8_t joined[2] = {1, 0};
  r.SetPairRun(0, 2, joined, 2);  // pair 2 (columns 4, 5) joined, pair 3 not
  EXPECT_TRUE(r.PairJoined(2, 0));
  EXPECT_FALSE(r.PairJoined(3, 0));
  EXPECT_FALSE(r.PairJoined(2, 1));
  EXPECT_EQ(r.ColorAt(4 * 4 + 3, 0), r.Palette(0));  // where column 4's line was
  EXPECT_EQ(r.ColorAt(5 * 4 + 3, 0), kMinor);        // the pair's own right edge
  EXPECT_EQ(r.ColorAt(6 * 4 + 3, 0), kMinor);        // column 6 of the next pair
  EXPECT_EQ(r.ColorAt(4 * 4 + 3, 3), kMinor);        // the row's own minor line stays
  // Joining is a change to show, undoing it too; the same pairs again are none.
  r.ClearRepaintState();
  r.SetPairRun(0, 2, joined, 2);
  EXPECT_FALSE(r.Dirty());
  const uint8_t none[1] = {0};
  r.SetPairRun(0, 2, none, 1);
  EXPECT_EQ(r.DirtyRect(), (TGridRect{16, 0, 20, 4}));
  // In multicolor every pair is one pixel anyway; the pairs play no part.
  r.SetPairRun(0, 2, joined, 1);
  r.SetMulticolor(true);
  ExpectRenderMatchesRule(r, 70, 20);
}

// Runs are stored whole patterns at a time; none of it may land outside the rectangle asked
// for, not even in a row's padding or past the buffer's last row.
TEST(PictureRendererTest, RenderRectWritesItsRectangleAndNothingElse) {
  struct Case {
    int ps;
    bool mc;
    TGridRect rect;
  };
  const Case cases[] = {
      {16, false, {0, 0, 700, 50}},     // whole rows of the target
      {16, true, {5, 3, 38, 20}},       // a run cut short at both ends
      {16, false, {690, 40, 700, 50}},  // the target's last pixels
      {1, false, {1, 1, 2, 2}},         // a single pixel
      {3, true, {100, 0, 700, 50}},     // into the void beyond the picture
  };
  for (const Case& c : cases)
    for (TPixelFormat format : kFormats) {
      SCOPED_TRACE(testing::Message()
                   << "ps " << c.ps << " rect " << c.rect.Left << "," << c.rect.Top << "-"
                   << c.rect.Right << "," << c.rect.Bottom << " format " << int(format));
      TC64PictureRenderer r = MakeRenderer(c.ps, c.mc, gsMajorMinor, 1, 2);
      r.SetBitsSize(40, 30);
      TBuffer b(700, 50, format);
      r.RenderRect(b.Target(), c.rect);
      for (int y = 0; y < b.Height; ++y) {
        for (int x = 0; x < int(b.Stride); ++x) {
          const bool inside = y >= c.rect.Top && y < c.rect.Bottom && x >= b.Bpp * c.rect.Left &&
                              x < b.Bpp * c.rect.Right;
          if (!inside) {
            ASSERT_EQ(b.Bytes[size_t(y) * b.Stride + x], 0xAB) << "byte " << x << "," << y;
          }
        }
      }
      for (int y = c.rect.Top; y < c.rect.Bottom; ++y)
        for (int x = c.rect.Left; x < c.rect.Right; ++x)
          ASSERT_EQ(b.At(x, y), r.ColorAt(x, y)) << x << "," << y;
    }
}

TEST(PictureRendererTest, PartialRenderEqualsFullRenderForRandomChanges) {
  std::mt19937 random(7);
  for (bool mc : {false, true})
    for (TPixelFormat format : kFormats) {
      TC64PictureRenderer r = MakeRenderer(6, mc, gsMajorMinor, 1, 2);
      r.SetBitsSize(256, 64);
      const int w = 256 * 6 + 20, h = 64 * 6 + 8;
      TBuffer partial(w, h, format), full(w, h, format);
      r.Render(partial.Target());
      for (int round = 0; round < 40; ++round) {
        r.ClearRepaintState();
        const int n = 1 + int(random() % 5);
        for (int i = 0; i < n; ++i)
          r.SetPixel(int(random() % 256) & (mc ? ~1 : ~0), int(random() % 64), int(random() % 16));
        if (r.Dirty()) r.RenderRect(partial.Target(), r.PaintDirtyRect(w, h));
      }
      r.Render(full.Target());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(partial.At(x, y), full.At(x, y)) << x << "," << y;
    }
}

TEST(PictureRendererTest, PixelBesideGridLinesKeepsTheLinesIntact) {
  TC64PictureRenderer r = MakeRenderer(8, false, gsMajorMinor, 1, 2);
  r.SetBitsSize(256, 64);
  TBuffer b(256 * 8, 64 * 8);
  r.Render(b.Target());
  r.ClearRepaintState();
  r.SetPixel(255, 7, 2);  // far right, beside a major column and a major row
  const TGridRect dirty = r.PaintDirtyRect(b.Width, b.Height);
  EXPECT_EQ(dirty, (TGridRect{2040, 56, 2048, 64}));
  r.RenderRect(b.Target(), dirty);
  EXPECT_EQ(b.At(2040, 56), r.Palette(2));
  EXPECT_EQ(b.At(2046, 56), kMajor);
  EXPECT_EQ(b.At(2040, 62), kMajor);
  EXPECT_EQ(b.At(2039, 56), kMinor);
}

TEST(PictureRendererTest, PaintDirtyRectAlignsAndClips) {
  TC64PictureRenderer r;
  r.SetPixelSize(4);
  r.ClearRepaintState();
  r.SetPixel(1, 1, 0);
  r.SetPixel(100, 60, 0);
  EXPECT_EQ(r.PaintDirtyRect(200, 100), (TGridRect{4, 4, 200, 100}));
  EXPECT_EQ(r.PaintDirtyRect(2, 2).Right, 0);  // wholly outside: empty
}

}  // namespace
