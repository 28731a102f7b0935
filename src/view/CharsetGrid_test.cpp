// View state of the charset grid: display colors, zoom, scrolling, scroll bars, overlay choice.
#include "view/CharsetGrid.h"

#include <gtest/gtest.h>

#include <QImage>
#include <random>

#include "render/CellLook.h"
#include "testing/VicModel.h"

namespace {

void FillRandom(TCharsetDocument& doc, unsigned seed) {
  std::mt19937 random(seed);
  for (auto& b : doc.PixelPlane) b = random() & 1;
  for (auto& c : doc.ColorRAM) c = random() % 16;
  for (auto& table : doc.LineColors)
    for (auto& c : table) c = random() % 16;
}

TEST(CharsetGridTest, ConstructionState) {
  TC64CharsetGrid grid;
  EXPECT_EQ(grid.BitsWide(), 256);
  EXPECT_EQ(grid.BitsHigh(), 64);
  EXPECT_EQ(grid.Zoom(), 0);
  EXPECT_TRUE(grid.FocusEnabled());
  EXPECT_EQ(grid.Focus(), QPoint(0, 0));
  EXPECT_FALSE(grid.SelectionActive());
  EXPECT_EQ(grid.PaintColor(), 3);
  EXPECT_FALSE(grid.Modified());
}

TEST(CharsetGridTest, DisplayColorsMatchTheDocumentInEveryMode) {
  struct {
    bool multicolor, lineBased, rule;
  } cases[] = {{false, false, false}, {false, true, false}, {true, false, false},
               {true, true, false},   {true, false, true},  {true, true, true},
               {false, false, true}};
  for (const auto& c : cases) {
    // One grid through every mode and back to the first: what it keeps of the last mode must
    // not show in the next.
    TC64CharsetGrid grid;
    FillRandom(grid.Document(), unsigned(c.multicolor * 2 + c.lineBased));
    grid.SetMulticolor(c.multicolor);
    grid.SetLineBasedColor(c.lineBased);
    grid.SetC64ColorRule(c.rule);
    grid.SetGlobalColor1(7);
    // Under the rule the picture holds both kinds of cells, so every column is the display's.
    const bool everyColumn = !c.multicolor || c.rule;
    EXPECT_EQ(grid.Renderer().Multicolor(), !everyColumn);
    for (int mode : {0, 1, 2, 3, 0}) {
      grid.SetViewMode(static_cast<TCharsetViewMode>(mode));
      grid.ComputeDisplayColors();
      const TCharsetDocument& doc = grid.Document();
      for (int dy = 0; dy < kDisplayHeight; ++dy)
        for (int dx = 0; dx < kDisplayWidth; dx += everyColumn ? 1 : 2) {
          ASSERT_EQ(grid.GetPixel(dx, dy), DisplayColor(doc, dx, dy))
              << "mc " << c.multicolor << " lbc " << c.lineBased << " rule " << c.rule
              << " mode " << mode << " at " << dx << "," << dy;
          // Pairs are joined exactly in the cells the document draws in pairs.
          if (dx % 2 == 0 && c.rule) {
            ASSERT_EQ(grid.Renderer().PairJoined(dx / 2, dy), CellIsMulticolor(doc, dx, dy))
                << dx << "," << dy;
          }
        }
    }
  }
}

TEST(CharsetGridTest, DisplayColorsFollowSmallEditsCellByCell) {
  // After a first full computation only the cells of changed characters or color RAM are
  // computed again: a sequence of one-pixel and one-cell edits must leave the picture exactly
  // as the document shows it, in every kind of set and view mode (where one cell shows another
  // cell's character, or ECM's four cells one image).
  struct {
    bool multicolor, rule, ecm;
  } kinds[] = {{false, false, false}, {true, false, false}, {true, true, false},
               {false, false, true}};
  for (const auto& k : kinds)
    for (int mode : {0, 1, 2, 3}) {
      TC64CharsetGrid grid;
      TCharsetDocument& doc = grid.Document();
      FillRandom(doc, unsigned(mode));
      grid.SetMulticolor(k.multicolor);
      grid.SetC64ColorRule(k.rule);
      if (k.ecm) doc.SetEcm(true);
      grid.SetViewMode(static_cast<TCharsetViewMode>(mode));
      grid.ComputeDisplayColors();
      const bool everyColumn = !k.multicolor || k.rule;
      std::mt19937 random(7);
      for (int edit = 0; edit < 40; ++edit) {
        if (edit % 3 == 2)
          doc.ColorRAM[random() % kCellCount] = uint8_t(random() % 16);
        else
          doc.SetBit(int(random() % kDisplayWidth), int(random() % kDisplayHeight),
                     uint8_t(random() & 1));
        grid.ComputeDisplayColors();
        for (int dy = 0; dy < kDisplayHeight; ++dy)
          for (int dx = 0; dx < kDisplayWidth; dx += everyColumn ? 1 : 2) {
            ASSERT_EQ(grid.GetPixel(dx, dy), DisplayColor(doc, dx, dy) & 15)
                << "mc " << k.multicolor << " rule " << k.rule << " ecm " << k.ecm << " mode "
                << mode << " edit " << edit << " at " << dx << "," << dy;
            if (dx % 2 == 0 && k.rule)
              ASSERT_EQ(grid.Renderer().PairJoined(dx / 2, dy), CellIsMulticolor(doc, dx, dy));
          }
      }
    }
}

TEST(CharsetGridTest, UnderTheRuleTheGridShowsEveryCellAsTheVicDoes) {
  // Against the machine, not the program's own rule: a set of varied bytes, every color RAM value
  // (high nibbles too), each view mode; the picture holds colors 0..15.
  TC64CharsetGrid grid;
  TCharsetDocument& doc = grid.Document();
  TCharsetBytes bytes;
  for (int i = 0; i < kCharsetSize; ++i) bytes[i] = uint8_t(i * 37 + (i >> 3) * 11);
  doc.UnpackCharset(bytes);
  for (int i = 0; i < kCellCount; ++i) doc.ColorRAM[i] = uint8_t(i * 5);
  grid.SetGlobalBackgroundColor(6);
  grid.SetGlobalColor1(10);
  grid.SetGlobalColor2(7);
  grid.SetMulticolor(true);
  grid.SetC64ColorRule(true);
  for (int mode : {0, 1, 2, 3}) {
    grid.SetViewMode(static_cast<TCharsetViewMode>(mode));
    grid.ComputeDisplayColors();
    int wrong = 0;
    for (int dy = 0; dy < kDisplayHeight; ++dy)
      for (int dx = 0; dx < kDisplayWidth; ++dx)
        wrong += grid.GetPixel(dx, dy) !=
                 (VicDisplayPixel(bytes, doc.ColorRAM, static_cast<TCharsetViewMode>(mode),
                                  {6, 10, 7}, dx, dy) &
                  15);
    EXPECT_EQ(wrong, 0) << "view mode " << mode;
  }
}

// The rendered grid under the C64 color RAM rule, control pixel by control pixel: each display
// pixel's square in its display color, a minor line at the right of every hi-res pixel and of
// every pair, none inside a pair; switching the rule off again shows plain multicolor.
TEST(CharsetGridTest, RenderUnderTheC64RuleShowsHiresAndMulticolorCellsSideBySide) {
  constexpr int kZoom = 6;
  TC64CharsetGrid grid;
  TCharsetDocument& doc = grid.Document();
  FillRandom(doc, 11);
  for (int i = 0; i < kCellCount; ++i) doc.ColorRAM[i] = uint8_t((i * 7) % 16);  // both kinds
  grid.SetZoom(kZoom);
  grid.SetGridStyle(gsMajorMinor);
  grid.SetGridLineWidth(1);
  grid.SetMajorGridLineWidth(2);
  grid.SetGridLineColor(0x0000AA);  // not a C64 color, so a line is never taken for a pixel
  grid.SetMajorGridLineColor(0x00BB00);
  grid.SetMulticolor(true);
  grid.SetC64ColorRule(true);
  grid.ScrollTo(2, 1);  // the view origin moves by whole cells: pairs stay on even columns
  const int w = kDisplayWidth * kZoom, h = kDisplayHeight * kZoom;
  QImage image(w, h, QImage::Format_RGB32);
  for (bool rule : {true, false}) {
    grid.SetC64ColorRule(rule);
    grid.ComputeDisplayColors();
    const TC64PictureRenderer& r = grid.Renderer();
    r.Render({image.bits(), w, h, image.bytesPerLine(), pfXrgb32});
    auto at = [&](int x, int y) {
      const QRgb p = image.pixel(x, y);
      return TColor(qBlue(p)) << 16 | TColor(qGreen(p)) << 8 | TColor(qRed(p));
    };
    int wrong = 0, linesInPairs = 0, hiresLines = 0;
    for (int dy = grid.ViewY(); dy < kDisplayHeight; ++dy)
      for (int dx = grid.ViewX(); dx < kDisplayWidth; ++dx) {
        const int sx = (dx - grid.ViewX()) * kZoom, sy = (dy - grid.ViewY()) * kZoom;
        if (sx >= w || sy >= h) continue;
        wrong += at(sx, sy) != r.Palette(DisplayColor(doc, dx, dy));
        if (dx % 8 == 7 || dy % 8 == 7) continue;  // character lines
        const bool line = at(sx + kZoom - 1, sy) == 0x0000AA;
        if (CellIsMulticolor(doc, dx, dy) && dx % 2 == 0) linesInPairs += line;
        if (!CellIsMulticolor(doc, dx, dy)) hiresLines += !line;
      }
    EXPECT_EQ(wrong, 0) << "rule " << rule;
    EXPECT_EQ(linesInPairs, 0) << "rule " << rule;
    EXPECT_EQ(hiresLines, 0) << "rule " << rule;
    EXPECT_EQ(r.Multicolor(), !rule);
  }
  // Back in hi-res after the rule, no pair of the picture stays joined.
  grid.SetC64ColorRule(true);
  grid.ComputeDisplayColors();
  grid.SetMulticolor(false);
  grid.ComputeDisplayColors();
  int joined = 0;
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int p = 0; p < kDisplayWidth / 2; ++p) joined += grid.Renderer().PairJoined(p, y);
  EXPECT_EQ(joined, 0);
}

TEST(CharsetGridTest, MulticolorLeavesOddColumnsAndShowsColorRAMUnmasked) {
  TC64CharsetGrid grid;
  TCharsetDocument& doc = grid.Document();
  doc.SetBit(0, 0, 1);
  doc.SetBit(1, 0, 1);                 // pair value 3
  doc.ColorRAM[CellIndex(0, 0)] = 10;  // bit 3 set: shown as it is
  grid.SetMulticolor(true);
  const uint8_t oddBefore = grid.GetPixel(1, 0);
  grid.ComputeDisplayColors();
  EXPECT_EQ(grid.GetPixel(0, 0), 10);
  EXPECT_EQ(grid.GetPixel(1, 0), oddBefore);
}

TEST(CharsetGridTest, LineBasedColorsShowPerRow) {
  TC64CharsetGrid grid;
  TCharsetDocument& doc = grid.Document();
  doc.LineColors[0][5] = 9;
  grid.SetGlobalBackgroundColor(4);
  grid.ComputeDisplayColors();
  EXPECT_EQ(grid.GetPixel(3, 5), 4);
  grid.SetLineBasedColor(true);
  grid.ComputeDisplayColors();
  EXPECT_EQ(grid.GetPixel(3, 5), 9);
  EXPECT_EQ(grid.GetPixel(3, 6), 0);
}

TEST(CharsetGridTest, ZoomClampsAndSetsPixelSize) {
  TC64CharsetGrid grid;
  grid.SetZoom(0);
  EXPECT_EQ(grid.Zoom(), 1);
  EXPECT_EQ(grid.PixelSize(), 1);
  grid.SetZoom(17);
  EXPECT_EQ(grid.Zoom(), 16);
  EXPECT_EQ(grid.PixelSize(), 16);
}

TEST(CharsetGridTest, ScrollBarRanges) {
  TC64CharsetGrid grid;
  QScrollBar h(Qt::Horizontal), v(Qt::Vertical);
  grid.resize(364, 200);
  grid.SetScrollerH(&h);
  grid.SetScrollerV(&v);
  grid.SetZoom(2);
  EXPECT_FALSE(h.isHidden());
  EXPECT_EQ(h.minimum(), 0);
  EXPECT_EQ(h.maximum(), 10);
  EXPECT_TRUE(v.isHidden());  // 128 pixels fit in 200
  grid.SetZoom(4);
  EXPECT_FALSE(v.isHidden());
  EXPECT_EQ(v.maximum(), (64 * 4 - 1 - 200) / 32 + 1);
  grid.SetZoom(1);
  EXPECT_TRUE(h.isHidden());
}

TEST(CharsetGridTest, ZoomingOutReturnsToColumnZero) {
  TC64CharsetGrid grid;
  QScrollBar h(Qt::Horizontal);
  grid.resize(300, 100);
  grid.SetScrollerH(&h);
  grid.SetZoom(4);
  grid.ScrollTo(10, 0);
  EXPECT_EQ(grid.FirstColumn(), 10);
  EXPECT_EQ(h.value(), 10);
  grid.SetZoom(1);
  EXPECT_TRUE(h.isHidden());
  EXPECT_EQ(grid.FirstColumn(), 0);
  EXPECT_EQ(grid.ViewX(), 0);
}

TEST(CharsetGridTest, ScrollToClampsPerViewMode) {
  struct Case {
    TCharsetViewMode mode;
    QPoint want;
  } cases[] = {{csvm1x1, {31, 7}}, {csvm1x2, {31, 6}}, {csvm2x1, {30, 7}}, {csvm2x2, {30, 6}}};
  for (const Case& c : cases) {
    TC64CharsetGrid grid;
    grid.SetZoom(1);
    grid.SetViewMode(c.mode);
    grid.ScrollTo(31, 7);
    EXPECT_EQ(QPoint(grid.FirstColumn(), grid.FirstRow()), c.want) << c.mode;
    EXPECT_EQ(grid.ViewX(), 8 * c.want.x());
    EXPECT_EQ(grid.ViewY(), 8 * c.want.y());
    grid.ScrollBy(-40, -40);
    EXPECT_EQ(QPoint(grid.FirstColumn(), grid.FirstRow()), QPoint(0, 0));
  }
}

TEST(CharsetGridTest, OnViewChangeOnlyForARealScroll) {
  TC64CharsetGrid grid;
  grid.SetZoom(1);
  int changes = 0;
  QObject::connect(&grid, &TC64CharsetGrid::OnViewChange, [&](TC64CharsetGrid* sender) {
    EXPECT_EQ(sender, &grid);
    ++changes;
  });
  grid.ScrollTo(3, 2);
  EXPECT_EQ(changes, 1);
  grid.ScrollTo(3, 2);
  grid.SetFirstColumn(3);
  grid.SetZoom(5);  // zooming fires nothing
  EXPECT_EQ(changes, 1);
}

TEST(CharsetGridTest, VisiblePictureRectIsLimitedToTheControl) {
  TC64CharsetGrid grid;
  grid.resize(300, 50);
  grid.SetZoom(2);
  EXPECT_EQ(grid.VisiblePictureRect(), QRect(QPoint(0, 0), QPoint(300, 50)));
  grid.SetZoom(1);
  EXPECT_EQ(grid.VisiblePictureRect(), QRect(QPoint(0, 0), QPoint(255, 50)));
}

TEST(CharsetGridTest, OverlayChoiceAndPenWidth) {
  TC64CharsetGrid grid;
  grid.SetZoom(3);
  EXPECT_EQ(grid.OverlayPenWidth(), 2);
  TC64CharsetGrid::TOverlay o = grid.WantedOverlay();
  ASSERT_TRUE(o.Visible);
  EXPECT_EQ(o.Color, 0x0000FFu);  // red focus block
  EXPECT_EQ(o.Rect, QRect(QPoint(0, 0), QPoint(23, 23)));
  grid.StartSelection(1, 1);
  grid.DragSelection(2, 1);
  o = grid.WantedOverlay();
  EXPECT_EQ(o.Color, 0xFF0000u);  // blue selection
  EXPECT_EQ(o.Rect, QRect(QPoint(24, 24), QPoint(71, 47)));
  grid.Placement().Active = true;
  EXPECT_FALSE(grid.WantedOverlay().Visible);  // no target yet: nothing at all
  grid.Placement().Known = true;
  grid.Placement().Cell = QPoint(4, 0);
  grid.Placement().EndCell = QPoint(5, 1);
  o = grid.WantedOverlay();
  EXPECT_EQ(o.Color, 0x00FFFFu);  // yellow paste target
  EXPECT_EQ(o.Rect, QRect(QPoint(96, 0), QPoint(143, 47)));
  grid.Placement().Active = false;
  grid.FocusAtPoint(0, 0);
  grid.SetFocusEnabled(false);
  EXPECT_FALSE(grid.WantedOverlay().Visible);
  struct Case {
    int zoom, width;
  } widths[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {8, 5}, {16, 10}};
  for (const Case& c : widths) {
    grid.SetZoom(c.zoom);
    EXPECT_EQ(grid.OverlayPenWidth(), c.width) << c.zoom;
  }
}

TEST(CharsetGridTest, OutlineRegionIsABandCentredOnTheEdges) {
  TC64CharsetGrid::TOverlay o;
  o.Visible = true;
  o.Rect = QRect(QPoint(10, 10), QPoint(40, 30));
  o.PenWidth = 1;
  QRegion r = TC64CharsetGrid::OutlineRegion(o);
  EXPECT_TRUE(r.contains(QPoint(10, 20)));
  EXPECT_TRUE(r.contains(QPoint(40, 30)));
  EXPECT_FALSE(r.contains(QPoint(11, 11)));
  o.PenWidth = 4;
  r = TC64CharsetGrid::OutlineRegion(o);
  EXPECT_TRUE(r.contains(QPoint(8, 20)));
  EXPECT_TRUE(r.contains(QPoint(11, 20)));
  EXPECT_FALSE(r.contains(QPoint(12, 20)));
  EXPECT_FALSE(r.contains(QPoint(7, 20)));
}

TEST(CharsetGridTest, DocumentModifiedBecomesASignal) {
  TC64CharsetGrid grid;
  int changes = 0;
  QObject::connect(&grid, &TC64CharsetGrid::OnModifiedChanged, [&] { ++changes; });
  grid.Document().SetBit(1, 1, 1);
  grid.Document().SetBit(2, 1, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(grid.Modified());
}

}  // namespace
