// View state of the charset grid: display colors, zoom, scrolling, scroll bars, overlay choice.
#include "view/CharsetGrid.h"

#include <gtest/gtest.h>

#include <random>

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
  for (bool multicolor : {false, true})
    for (bool lineBased : {false, true}) {
      // One grid through every mode and back to the first: what it keeps of the last mode must
      // not show in the next.
      TC64CharsetGrid grid;
      FillRandom(grid.Document(), unsigned(multicolor * 2 + lineBased));
      grid.SetMulticolor(multicolor);
      grid.SetLineBasedColor(lineBased);
      grid.SetGlobalColor1(7);
      for (int mode : {0, 1, 2, 3, 0}) {
        grid.SetViewMode(static_cast<TCharsetViewMode>(mode));
        grid.ComputeDisplayColors();
        const TCharsetDocument& doc = grid.Document();
        for (int dy = 0; dy < kDisplayHeight; ++dy)
          for (int dx = 0; dx < kDisplayWidth; dx += multicolor ? 2 : 1)
            ASSERT_EQ(grid.GetPixel(dx, dy), doc.DisplayColor(dx, dy))
                << "mc " << multicolor << " lbc " << lineBased << " mode " << mode << " at " << dx
                << "," << dy;
      }
    }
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
  grid.PlacementActive = true;
  EXPECT_FALSE(grid.WantedOverlay().Visible);  // no target yet: nothing at all
  grid.PlacementKnown = true;
  grid.PlacementCell = QPoint(4, 0);
  grid.PlacementEndCell = QPoint(5, 1);
  o = grid.WantedOverlay();
  EXPECT_EQ(o.Color, 0x00FFFFu);  // yellow paste target
  EXPECT_EQ(o.Rect, QRect(QPoint(96, 0), QPoint(143, 47)));
  grid.PlacementActive = false;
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
