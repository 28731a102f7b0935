// Zooming the charset grid around a point: the picture pixel under it stays under it exactly,
// the view origin then lying inside a cell, and all that maps control points to the picture
// follows that origin; any other scroll goes back to whole cells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScrollBar>

#include "view/CharsetGrid.h"

namespace {

class CharsetGridZoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Grid.resize(500, 200);
    H.setGeometry(0, 210, 500, 16);  // beside the grid, not over it
    V.setGeometry(510, 0, 16, 200);
    Grid.SetScrollerH(&H);
    Grid.SetScrollerV(&V);
    for (int i = 0; i < kPlaneSize; ++i) Grid.Document().PixelPlane[size_t(i)] = (i * 7 / 3) & 1;
    for (size_t i = 0; i < Grid.Document().ColorRAM.size(); ++i)
      Grid.Document().ColorRAM[i] = uint8_t(1 + i % 15);
  }
  // One zoom step around control point `at`, as the document window makes it.
  void ZoomAround(int zoom, QPoint at) {
    const QPointF under = Grid.PicturePointAt(at);
    Grid.SetZoom(zoom);
    Grid.ScrollPictureTo(under, at);
  }
  // The view origin stands where the bars and the first cell say, inside the view's limits.
  void ExpectConsistent() const {
    const QPoint offset = Grid.CellOffset();
    EXPECT_GE(offset.x(), 0);
    EXPECT_LT(offset.x(), 8);
    EXPECT_GE(offset.y(), 0);
    EXPECT_LT(offset.y(), 8);
    if (H.isVisible()) {
      EXPECT_EQ(H.value(), Grid.FirstColumn());
      EXPECT_LE(Grid.ViewX(), 8 * H.maximum());
    }
    if (V.isVisible()) {
      EXPECT_EQ(V.value(), Grid.FirstRow());
      EXPECT_LE(Grid.ViewY(), 8 * V.maximum());
    }
  }

  QWidget Parent;  // the bars' visibility follows a shown parent
  TC64CharsetGrid Grid{&Parent};
  QScrollBar H{Qt::Horizontal, &Parent};
  QScrollBar V{Qt::Vertical, &Parent};
};

TEST_F(CharsetGridZoomTest, ThePixelUnderThePointStaysThereOrTheViewStopsAtItsEdge) {
  struct Case {
    int from, to;
    QPoint first;  // the cell the view starts in before
    QPoint at;
  } cases[] = {
      {4, 6, {0, 0}, {4 * 100 + 2, 66}},
      {2, 3, {3, 0}, {251, 99}},
      {3, 4, {5, 1}, {17, 180}},
      {6, 8, {9, 2}, {333, 7}},
      {8, 12, {20, 3}, {499, 199}},
      {12, 16, {25, 5}, {260, 130}},
      {16, 12, {26, 6}, {5, 5}},
      {6, 4, {11, 4}, {431, 61}},
      {3, 2, {2, 0}, {77, 150}},
      // At the edges: the top left cannot go further up or left, the far end no further on.
      {2, 4, {0, 0}, {3, 3}},
      {4, 6, {0, 0}, {0, 0}},
      {6, 8, {24, 2}, {499, 199}},
      {12, 16, {30, 6}, {480, 190}},
      {8, 6, {25, 4}, {499, 199}},
      {4, 2, {10, 2}, {20, 20}},
      {4, 2, {1, 1}, {400, 190}},
  };
  Parent.resize(800, 400);
  Parent.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.from << " to " << c.to << " at " << c.at.x() << "," << c.at.y());
    Grid.SetZoom(c.from);
    Grid.ScrollTo(c.first.x(), c.first.y());
    const QPoint pixel = Grid.ScreenToPixel(c.at);
    ZoomAround(c.to, c.at);
    ASSERT_EQ(Grid.Zoom(), c.to);
    ExpectConsistent();
    // The origin that keeps the pixel, or the nearest the bars allow.
    const int wantX = std::clamp(pixel.x() - c.at.x() / c.to, 0,
                                 H.isVisible() ? 8 * std::min(H.maximum(), 31) : 0);
    const int wantY = std::clamp(pixel.y() - c.at.y() / c.to, 0,
                                 V.isVisible() ? 8 * std::min(V.maximum(), 7) : 0);
    EXPECT_EQ(Grid.ViewX(), wantX);
    EXPECT_EQ(Grid.ViewY(), wantY);
    if (wantX == pixel.x() - c.at.x() / c.to) {
      EXPECT_EQ(Grid.ScreenToPixel(c.at).x(), pixel.x());
    }
    if (wantY == pixel.y() - c.at.y() / c.to) {
      EXPECT_EQ(Grid.ScreenToPixel(c.at).y(), pixel.y());
    }
  }
}

TEST_F(CharsetGridZoomTest, AMulticolorPictureKeepsThePairUnderThePoint) {
  Parent.resize(800, 400);
  Parent.show();
  Grid.SetMulticolor(true);
  for (const QPoint at : {QPoint(101, 50), QPoint(130, 50), QPoint(250, 90), QPoint(301, 33)}) {
    Grid.SetZoom(4);
    Grid.ScrollTo(2, 0);
    const QPoint pixel = Grid.ScreenToPixel(at);
    ZoomAround(6, at);
    EXPECT_EQ(Grid.ViewX() % 2, 0);
    EXPECT_EQ(Grid.ScreenToPixel(at).x() / 2, pixel.x() / 2) << at.x();
    EXPECT_EQ(Grid.ScreenToPixel(at).y(), pixel.y()) << at.x();
  }
}

TEST_F(CharsetGridZoomTest, PaintingHitTestingAndMarksFollowTheOffset) {
  Parent.resize(800, 400);
  Parent.show();
  Grid.SetZoom(4);
  Grid.ScrollTo(3, 0);
  const QPoint at(203, 117);
  ZoomAround(6, at);
  const QPoint offset = Grid.CellOffset();
  ASSERT_NE(offset.x(), 0);
  ASSERT_NE(offset.y(), 0);
  const int z = 6;
  // The pixel at control (x, y) is the picture's (ViewX + x / z, ViewY + y / z); the points
  // lie off the grid lines.
  Grid.ComputeDisplayColors();
  const QImage shot = Grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (const QPoint c : {QPoint(1, 1), QPoint(50, 13), QPoint(200, 117), QPoint(430, 190)}) {
    const int px = Grid.ViewX() + c.x() / z, py = Grid.ViewY() + c.y() / z;
    const TColor color = Grid.Palette(Grid.GetPixel(px, py));
    const QRgb want = qRgb(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
    EXPECT_EQ(shot.pixel(c) & 0xFFFFFF, want & 0xFFFFFF) << c.x() << "," << c.y();
  }
  // A click focuses the cell of the pixel under it.
  Grid.FocusAtPoint(at.x(), at.y());
  const QPoint pixel(Grid.ViewX() + at.x() / z, Grid.ViewY() + at.y() / z);
  EXPECT_EQ(Grid.Focus(), QPoint(pixel.x() / 8, pixel.y() / 8));
  // The outline and the hover frame lie on that cell's edges, offset and all.
  const QPoint corner((8 * Grid.FocusColumn() - Grid.ViewX()) * z,
                      (8 * Grid.FocusRow() - Grid.ViewY()) * z);
  EXPECT_EQ(Grid.WantedOverlay().Rect.topLeft(), corner);
  Grid.SetHoverCell(Grid.Focus());
  EXPECT_TRUE(Grid.HoverRegion(Grid.Focus()).contains(corner));
  EXPECT_FALSE(Grid.HoverRegion(Grid.Focus()).contains(corner - QPoint(z, z)));
}

// The control regions the grid is asked to paint.
class TPaintRegions : public QObject {
 public:
  QRegion All;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) All |= static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

TEST_F(CharsetGridZoomTest, ShowChangesRepaintsTheChangedPixelWhereItIsShown) {
  Parent.resize(800, 400);
  Parent.show();
  Grid.SetFocusEnabled(false);  // no outline to repaint beside the pixel
  Grid.SetZoom(4);
  Grid.ScrollTo(3, 1);
  ZoomAround(6, QPoint(203, 117));
  ASSERT_NE(Grid.CellOffset().x(), 0);
  ASSERT_NE(Grid.CellOffset().y(), 0);
  Grid.repaint();
  QApplication::processEvents();
  TPaintRegions paints;
  Grid.installEventFilter(&paints);
  const int x = Grid.ViewX() + 40, y = Grid.ViewY() + 9;
  Grid.Document().SetBit(x, y, uint8_t(!Grid.Document().GetBit(x, y)));
  Grid.ShowChanges(true);
  EXPECT_EQ(paints.All, QRegion(40 * 6, 9 * 6, 6, 6));
}

TEST_F(CharsetGridZoomTest, OtherScrollsGoBackToWholeCells) {
  Parent.resize(800, 400);
  Parent.show();
  int changes = 0;
  QObject::connect(&Grid, &TC64CharsetGrid::OnViewChange, [&changes] { ++changes; });
  auto offsetZoom = [&] {
    Grid.SetZoom(4);
    Grid.ScrollTo(4, 0);
    ZoomAround(6, QPoint(203, 117));
    ASSERT_NE(Grid.CellOffset(), QPoint(0, 0));
    changes = 0;
  };
  // The same first cell again still moves the view onto its corner.
  offsetZoom();
  Grid.ScrollTo(Grid.FirstColumn(), Grid.FirstRow());
  EXPECT_EQ(Grid.CellOffset(), QPoint(0, 0));
  EXPECT_EQ(changes, 1);
  Grid.ScrollTo(Grid.FirstColumn(), Grid.FirstRow());
  EXPECT_EQ(changes, 1);
  // A bar moved by the user, as the document window connects it.
  offsetZoom();
  QObject::connect(&H, &QScrollBar::valueChanged, &Grid, &TC64CharsetGrid::SetFirstColumn);
  H.setValue(H.value() + 1);
  EXPECT_EQ(Grid.CellOffset(), QPoint(0, 0));
  EXPECT_EQ(Grid.ViewX(), 8 * H.value());
  // Keys that move the focus out of view scroll by cells.
  offsetZoom();
  Grid.SetCharFocus(Grid.FirstColumn(), Grid.FirstRow());  // cut by the offset
  EXPECT_EQ(Grid.CellOffset(), QPoint(0, 0));
  EXPECT_EQ(Grid.ViewX(), 8 * Grid.FocusColumn());
  // A zoom out to where the whole picture fits starts at the top left.
  offsetZoom();
  Grid.SetZoom(1);
  EXPECT_EQ(QPoint(Grid.ViewX(), Grid.ViewY()), QPoint(0, 0));
  ExpectConsistent();
}

}  // namespace
