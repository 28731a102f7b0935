// The grids as widgets on the offscreen platform: what grab() and the window show.
#include "view/PictureGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>
#include <random>

#include "view/CharsetGrid.h"

namespace {

QRgb ToRgb(TColor c) {
  return qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

QImage Grab(QWidget& w) {
  return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the window itself shows (the backing store), which keeps earlier paints.
QImage Screen(QWidget& w) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(w.winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32)
      .copy(0, 0, w.width(), w.height());
}

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The regions of the paint events a widget receives.
class TPaintLog : public QObject {
 public:
  explicit TPaintLog(QWidget& widget) { widget.installEventFilter(this); }
  std::vector<QRegion> Regions;
  QRegion All() const {
    QRegion all;
    for (const QRegion& r : Regions) all |= r;
    return all;
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      Regions.push_back(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
};

TEST(PictureGridWidgetTest, GrabShowsTheRenderRule) {
  TC64PictureGrid grid;
  grid.resize(700, 140);
  grid.SetVoidColor(0x123456);
  const QImage image = Grab(grid);
  const TC64PictureRenderer& r = grid.Renderer();
  for (QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(3, 5), QPoint(511, 125), QPoint(512, 3),
                   QPoint(600, 130)})
    EXPECT_EQ(image.pixel(p), ToRgb(r.ColorAt(p.x(), p.y()))) << p.x() << "," << p.y();
  EXPECT_EQ(image.pixel(650, 10), ToRgb(0x123456));
}

TEST(PictureGridWidgetTest, ImageGrowsAndNeverShrinks) {
  TC64PictureGrid grid;
  grid.resize(300, 100);
  grid.grab();
  EXPECT_GE(grid.OffscreenImage().width(), 300);
  grid.resize(100, 50);
  grid.grab();
  EXPECT_GE(grid.OffscreenImage().width(), 300);
  EXPECT_GE(grid.OffscreenImage().height(), 100);
}

TEST(PictureGridWidgetTest, SignalsCarryControlCoordinates) {
  TC64PictureGrid grid;
  int pressX = -1, wheel = 0;
  QObject::connect(&grid, &TC64PictureGrid::OnMouseDown,
                   [&](TC64PictureGrid*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int) {
                     if (b == Qt::LeftButton) pressX = x;
                   });
  QObject::connect(
      &grid, &TC64PictureGrid::OnMouseWheel,
      [&](TC64PictureGrid*, int delta, Qt::KeyboardModifiers, int, int) { wheel = delta; });
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 7), QPointF(12, 7), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&grid, &press);
  QWheelEvent turn(QPointF(3, 3), QPointF(3, 3), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&grid, &turn);
  EXPECT_EQ(pressX, 12);
  EXPECT_EQ(wheel, 120);
}

TEST(CharsetGridWidgetTest, GrabShowsDocumentAndFocusOutline) {
  TC64CharsetGrid grid;
  grid.resize(600, 160);
  grid.SetZoom(2);
  grid.SetGridLineWidth(0);
  grid.SetMajorGridLineWidth(0);
  grid.Document().ColorRAM[CellIndex(1, 0)] = 5;
  grid.Document().SetBit(9, 2, 1);
  const QImage image = Grab(grid);
  const TColor green = grid.Palette(5);
  EXPECT_EQ(image.pixel(18, 4), ToRgb(green));
  EXPECT_EQ(image.pixel(17, 4), ToRgb(grid.Palette(0)));
  // Red focus outline over cell (0, 0) (control 0..15), one pixel wide, XOR with the picture.
  EXPECT_EQ(image.pixel(0, 7), ToRgb(grid.Palette(0) ^ 0x0000FF));
  EXPECT_EQ(image.pixel(15, 15), ToRgb(grid.Palette(0) ^ 0x0000FF));
  EXPECT_EQ(image.pixel(5, 5), ToRgb(grid.Palette(0)));
}

TEST(CharsetGridWidgetTest, PaintRendersOnlyWhatChangedAndMovesTheOutline) {
  TC64CharsetGrid grid;
  grid.resize(600, 160);
  grid.SetZoom(2);
  grid.SetGridStyle(gsMajorMinor);
  grid.SetGridLineWidth(1);
  grid.SetMajorGridLineWidth(1);
  grid.show();
  Settle();
  const int fullBefore = grid.PaintStats().FullRenders;
  EXPECT_GE(fullBefore, 1);

  // One changed pixel: a partial render of its cell only.
  grid.Document().ColorRAM[CellIndex(20, 3)] = 7;
  grid.Document().SetBit(165, 30, 1);
  grid.update();
  Settle();
  EXPECT_EQ(grid.PaintStats().FullRenders, fullBefore);
  EXPECT_EQ(grid.PaintStats().LastRendered, QRect(330, 60, 2, 2));
  EXPECT_EQ(grid.PaintStats().LastCopied, QRect(330, 60, 2, 2));

  // The focus moves: the old outline disappears, the new one appears, nothing is rendered.
  grid.SetCharFocus(3, 1);
  Settle();
  EXPECT_EQ(grid.PaintStats().FullRenders, fullBefore);
  const QImage screen = Screen(grid);
  EXPECT_EQ(screen, Grab(grid));  // the retained window equals a fresh full paint
  EXPECT_EQ(screen.pixel(330, 60), ToRgb(grid.Palette(7)));
  const QRgb background = ToRgb(grid.Palette(0));
  EXPECT_EQ(screen.pixel(0, 4), background);  // no red left at the old place
  EXPECT_EQ(screen.pixel(48, 20), ToRgb(grid.Palette(0) ^ 0x0000FF));

  // A paint with nothing pending copies without rendering.
  const int partial = grid.PaintStats().PartialRenders;
  grid.update();
  Settle();
  EXPECT_EQ(grid.PaintStats().FullRenders, fullBefore);
  EXPECT_EQ(grid.PaintStats().PartialRenders, partial);
  EXPECT_EQ(grid.PaintStats().LastRendered, QRect());
}

// A document the user is not working in keeps no image between paints, yet shows the same.
TEST(CharsetGridWidgetTest, AGridWithoutItsImageShowsTheSameAndKeepsNoImageBetweenPaints) {
  TC64CharsetGrid grid;
  grid.resize(600, 160);
  grid.SetZoom(2);
  grid.show();
  Settle();
  EXPECT_GE(grid.OffscreenImage().width(), 600);
  const QImage::Format format = grid.OffscreenImage().format();

  grid.SetKeepOffscreenImage(false);
  EXPECT_EQ(grid.OffscreenImage().size(), QSize(1, 1));
  grid.Document().ColorRAM[CellIndex(20, 3)] = 7;
  grid.Document().SetBit(165, 30, 1);
  const int full = grid.PaintStats().FullRenders;
  grid.update();
  Settle();
  EXPECT_GT(grid.PaintStats().FullRenders, full);  // its own pixels are gone: all rendered
  EXPECT_EQ(grid.OffscreenImage().size(), QSize(1, 1));
  EXPECT_EQ(grid.OffscreenImage().format(), format);
  EXPECT_EQ(Screen(grid), Grab(grid));
  EXPECT_EQ(Screen(grid).pixel(330, 60), ToRgb(grid.Palette(7)));

  grid.SetKeepOffscreenImage(true);
  grid.update();
  Settle();
  EXPECT_GE(grid.OffscreenImage().width(), 600);
  EXPECT_EQ(Screen(grid), Grab(grid));

  grid.hide();  // hidden: nothing to keep either
  EXPECT_EQ(grid.OffscreenImage().size(), QSize(1, 1));
}

TEST(CharsetGridWidgetTest, OffscreenImageHasTheBackingStoresFormat) {
  TC64CharsetGrid grid;
  grid.resize(200, 100);
  grid.show();
  Settle();
  ASSERT_NE(grid.backingStore(), nullptr);
  const QPaintDevice* device = grid.backingStore()->paintDevice();
  ASSERT_EQ(device->devType(), QInternal::Image);
  EXPECT_EQ(grid.OffscreenImage().format(), static_cast<const QImage*>(device)->format());
}

TEST(CharsetGridWidgetTest, ShowChangesAsksForExactlyTheChangedPixels) {
  TC64CharsetGrid grid;
  grid.resize(600, 160);
  grid.SetZoom(2);
  grid.show();
  Settle();
  TPaintLog log(grid);

  // Nothing changed, a pixel set to what it was, a color of a cell with no pixel set: nothing
  // looks different, so no paint at all.
  grid.ShowChanges();
  grid.Document().SetBit(100, 20, 0);
  grid.ShowChanges();
  grid.Document().ColorRAM[CellIndex(12, 2)] = 7;
  grid.ShowChanges();
  Settle();
  EXPECT_TRUE(log.Regions.empty());

  // One pixel: its cell on the screen and nothing else (the focus outline is far away).
  grid.Document().SetBit(100, 20, 1);
  grid.ShowChanges();
  Settle();
  ASSERT_EQ(log.Regions.size(), 1u);
  EXPECT_EQ(log.All(), QRegion(200, 40, 2, 2));

  // A change under the outline keeps the outline: the screen equals a fresh full paint.
  log.Regions.clear();
  grid.Document().ColorRAM[CellIndex(0, 0)] = 5;
  grid.Document().SetBit(0, 0, 1);
  grid.ShowChanges(true);  // at once, before returning
  EXPECT_EQ(log.All(), QRegion(0, 0, 2, 2));
  EXPECT_EQ(Screen(grid), Grab(grid));

  // A moved focus repaints the old and the new outline only.
  log.Regions.clear();
  grid.SetCharFocus(5, 2);
  Settle();
  const QRegion outlines = TC64CharsetGrid::OutlineRegion({true, QRect(0, 0, 16, 16), 0, 1}) |
                           TC64CharsetGrid::OutlineRegion(grid.WantedOverlay());
  EXPECT_EQ(log.All(), outlines);
  EXPECT_EQ(Screen(grid), Grab(grid));
}

TEST(CharsetGridWidgetTest, ManyPartialRepaintsShowWhatAFullPaintShows) {
  std::mt19937 random(11);
  for (bool multicolor : {false, true}) {
    TC64CharsetGrid grid;
    grid.resize(520, 150);
    grid.SetZoom(3);
    grid.SetGridStyle(gsMajorMinor);
    grid.SetGridLineWidth(1);
    grid.SetMajorGridLineWidth(1);
    grid.SetMulticolor(multicolor);
    TCharsetDocument& doc = grid.Document();
    for (auto& c : doc.ColorRAM) c = uint8_t(random() % 16);
    grid.show();
    Settle();
    const int full = grid.PaintStats().FullRenders;
    for (int round = 0; round < 60; ++round) {
      for (int i = 0, n = int(random() % 4); i < n; ++i)
        doc.SetBit(int(random() % kDisplayWidth), int(random() % kDisplayHeight),
                   int(random() % 2));
      if (random() % 5 == 0) doc.ColorRAM[random() % kCellCount] = uint8_t(random() % 16);
      // Within the view, so nothing scrolls.
      if (random() % 4 == 0) grid.SetCharFocus(int(random() % 19), int(random() % 5));
      grid.ShowChanges();
      if (random() % 3 == 0) Settle();
    }
    Settle();
    EXPECT_EQ(grid.PaintStats().FullRenders, full) << multicolor;
    EXPECT_EQ(Screen(grid), Grab(grid)) << multicolor;
  }
}

TEST(CharsetGridWidgetTest, ColorChangeHiddenByLineBasedColorDoesNotRepaint) {
  TC64CharsetGrid grid;
  grid.resize(300, 80);
  grid.SetZoom(1);
  grid.SetLineBasedColor(true);
  grid.show();
  Settle();
  const int paints = grid.PaintStats().Paints;
  grid.SetGlobalColor1(6);
  Settle();
  EXPECT_EQ(grid.PaintStats().Paints, paints);
  grid.SetLineBasedColor(false);
  Settle();
  EXPECT_GT(grid.PaintStats().Paints, paints);
  EXPECT_EQ(grid.GlobalColor1(), 6);
}

}  // namespace
