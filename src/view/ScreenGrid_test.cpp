/*
 * Drives the grid widget through a real document and checks what it paints, what it asks to
 * repaint and how it maps points. The fixture builds a 12 x 6 multicolor screen of four patterned
 * characters and attaches the grid. The repaint tests then edit the document, call NotifyChanged
 * and compare LastRepaint with a region worked out by hand. Each such comparison is against the
 * state at the previous notice, so the order of edits and notices matters.
 */
#include "view/ScreenGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <functional>

#include "document/C64Palette.h"
#include "document/ScreenEdit.h"
#include "render/CellLook.h"
#include "testing/VicModel.h"

namespace {

// Grid is a widget, so a QApplication must exist before a fixture is constructed. At zoom 3 a cell
// is 24 pixels wide and the screen 288 x 144, which fits the 400 x 300 widget without scrolling.
struct ScreenGridTest : ::testing::Test {
  void SetUp() override {
    Doc = std::make_shared<TCharsetDocument>();
    Doc->Multicolor = true;
    Doc->GlobalBackgroundColor = 6;
    Doc->GlobalColor1 = 2;
    Doc->GlobalColor2 = 9;
    // Character c takes columns 8c to 8c+7 of the charset's top row. The factors 3 to 6 give four
    // different patterns: for c = 2, p = 10 the pixel is (18, 1) and 50 % 7 = 1, so it is set.
    for (int c = 0; c < 4; ++c)
      for (int p = 0; p < 64; ++p) Doc->SetBit(8 * c + p % 8, p / 8, (p * (c + 3)) % 7 < 3);
    NewScreen(*Doc, 12, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 12; ++x) Doc->Screen->At(x, y) = {uint8_t((x + y) % 4), uint8_t(x + y)};
    Grid.resize(400, 300);
    Grid.SetDocument(Doc);
    Grid.SetZoom(3);
    // Gives the grid its baseline, so that the first edit in a test is compared with this screen.
    Doc->NotifyChanged();
  }
  std::shared_ptr<TCharsetDocument> Doc;
  TC64ScreenGrid Grid;
};

TEST_F(ScreenGridTest, ShowsEveryPixelAsTheVicDoesAtItsZoom) {
  const QImage shot = Grid.viewport()->grab().toImage();
  const TCharsetBytes set = Doc->PackCharset();
  std::vector<uint8_t> codes, colors;
  for (const TScreenCell& c : Doc->Screen->Cells()) {
    codes.push_back(c.Code);
    colors.push_back(c.Color);
  }
  // Mismatches are counted over 288 x 144 pixels, so a broken renderer gives one failure, not
  // thousands.
  int wrong = 0;
  for (int y = 0; y < 48 * 3; ++y)
    for (int x = 0; x < 96 * 3; ++x) {
      const TRgb c = PaletteColor(VicScreenPixel(set.data(), codes.data(), colors.data(), 12,
                                                 true, std::array<uint8_t, 3>{6, 2, 9}, x / 3,
                                                 y / 3));
      wrong += shot.pixel(x, y) != qRgb(c.r, c.g, c.b);
    }
  EXPECT_EQ(wrong, 0);
}

// A changed character repaints exactly the visible cells that show it; a setting repaints all.
TEST_F(ScreenGridTest, AChangedCharacterRepaintsOnlyTheCellsThatShowIt) {
  Doc->SetBit(8 * 2 + 1, 0, !Doc->GetBit(8 * 2 + 1, 0));  // character 2
  Doc->NotifyChanged();
  QRegion expected;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x)
      if ((x + y) % 4 == 2) expected += QRect(24 * x, 24 * y, 24, 24);
  EXPECT_EQ(Grid.LastRepaint(), expected);
  // The paint renders those cells and no others, scattered as they are.
  QImage target(Grid.viewport()->size(), QImage::Format_RGB32);
  // The 18 cells (three in each of six rows) have a bounding box that covers the whole 72-cell
  // screen, so a paint that went by the box would fail the count below.
  Grid.viewport()->render(&target, QPoint(), Grid.LastRepaint());
  EXPECT_EQ(Grid.PaintedCells(), 18);

  Doc->GlobalColor1 = 3;
  Doc->NotifyChanged();
  EXPECT_EQ(Grid.LastRepaint(), QRegion(Grid.viewport()->rect()));

  // Scrolled so that only part of the screen shows, only the visible cells count.
  Grid.resize(24 * 4 + Grid.verticalScrollBar()->sizeHint().width(), 24 * 3);
  Grid.SetZoom(3);
  // 192 pixels is eight columns, which leaves the last four of the twelve in view.
  Grid.horizontalScrollBar()->setValue(24 * 8);
  Doc->SetBit(8 * 2 + 1, 0, !Doc->GetBit(8 * 2 + 1, 0));
  Doc->NotifyChanged();
  for (const QRect& r : Grid.LastRepaint()) {
    EXPECT_TRUE(Grid.viewport()->rect().intersects(r)) << "an invisible cell repainted";
  }
  // An empty region would pass the loop above without checking anything.
  EXPECT_FALSE(Grid.LastRepaint().isEmpty());
}

// A change of cells (a stamp, a typed key, an undo that puts cells back) repaints only the cells
// that look different from the last notice; a screen of another size repaints everything.
TEST_F(ScreenGridTest, AChangeOfCellsRepaintsOnlyTheCellsThatChanged) {
  const QRegion all(Grid.viewport()->rect());
  struct TCase {
    const char* Name;
    std::function<void(TCharsetDocument&)> Edit;
    QRegion Expected;
  };
  // The cases run in order on one document that is not reset, so an expected region holds just
  // what its own edit adds. The change of size comes last because the others rely on the 12 x 6
  // layout.
  const TCase cases[] = {
      {"a stamped cell", [](TCharsetDocument& d) { d.Screen->At(5, 2) = {3, 1}; },
       QRegion(24 * 5, 24 * 2, 24, 24)},
      {"only its color", [](TCharsetDocument& d) { d.Screen->At(11, 5).Color = 0; },
       QRegion(24 * 11, 24 * 5, 24, 24)},
      {"a screen of the same size with two other cells",
       [](TCharsetDocument& d) {
         // A new object with mostly equal cells: the small region expected here requires a
         // comparison by content, not by address.
         auto other = std::make_unique<TCharScreen>(*d.Screen);
         other->At(0, 0).Code = 9;
         other->At(7, 4).Color = 15;
         d.Screen = std::move(other);
       },
       QRegion(0, 0, 24, 24) + QRegion(24 * 7, 24 * 4, 24, 24)},
      {"the border alone, which the grid does not show",
       [](TCharsetDocument& d) { d.Screen->Border = 3; }, QRegion()},
      {"a cell and a character together",
       [](TCharsetDocument& d) {
         d.Screen->At(1, 0) = {1, 8};
         d.SetBit(8 * 3, 0, !d.GetBit(8 * 3, 0));  // character 3
       },
       [] {
         // The formula still finds the cells of character 3, because the earlier cases changed a
         // code only at (0, 0), from 0 to 9.
         QRegion r(24, 0, 24, 24);
         for (int y = 0; y < 6; ++y)
           for (int x = 0; x < 12; ++x)
             if ((x + y) % 4 == 3) r += QRect(24 * x, 24 * y, 24, 24);
         return r;
       }()},
      {"a screen of another size",
       [](TCharsetDocument& d) { d.Screen = std::make_unique<TCharScreen>(12, 7); }, all},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Edit(*Doc);
    Doc->NotifyChanged();
    EXPECT_EQ(Grid.LastRepaint(), c.Expected);
  }
  // Scrolled since the last notice, the grid repaints what is visible once.
  Grid.show();
  Grid.resize(24 * 4 + Grid.verticalScrollBar()->sizeHint().width(), 24 * 3);
  Grid.horizontalScrollBar()->setValue(24 * 2);
  // One cell differs, but the visible area has moved since the last notice, so a full repaint is
  // expected. The next notice finds the area unchanged and narrows to one cell.
  Doc->Screen->At(2, 0).Code = 4;
  Doc->NotifyChanged();
  EXPECT_EQ(Grid.LastRepaint(), QRegion(Grid.viewport()->rect()));
  Doc->Screen->At(3, 1).Code = 4;
  Doc->NotifyChanged();
  EXPECT_EQ(Grid.LastRepaint(), QRegion(Grid.CellRect(3, 1)));
}

TEST_F(ScreenGridTest, ZoomCellsPointerTextAndMouseSignals) {
  Grid.SetZoom(0);
  EXPECT_EQ(Grid.Zoom(), 1);
  Grid.SetZoom(99);
  EXPECT_EQ(Grid.Zoom(), 8);
  QPoint cell;
  ASSERT_TRUE(Grid.CellAt(QPoint(64 * 2 + 5, 64 + 1), cell));
  EXPECT_EQ(cell, QPoint(2, 1));
  // Plain integer division would turn -1 / 64 into column 0, so a point just left of the screen
  // needs its own check.
  EXPECT_FALSE(Grid.CellAt(QPoint(-1, 3), cell));
  EXPECT_EQ(TC64ScreenGrid::CellText(*Doc->Screen, 2, 1), "(2, 1) $03 (3) color 3");

  // Not a valid cell, so a signal that never arrives fails the comparison.
  QPoint pressed(-1, -1);
  QObject::connect(&Grid, &TC64ScreenGrid::OnCellMouseDown,
                   [&](TC64ScreenGrid*, QPoint c, Qt::MouseButton, Qt::KeyboardModifiers) {
                     pressed = c;
                   });
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(64 * 3 + 2, 64 * 2 + 2), QPointF(),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Grid.viewport(), &press);
  EXPECT_EQ(pressed, QPoint(3, 2));
}

}  // namespace

namespace {

// The pixel under a viewport point at zoom 3: points left of or above the screen name negative
// pixels (the pixel tools skip them) rather than pixel 0.
TEST_F(ScreenGridTest, PixelAtRoundsDownOnBothSidesOfTheScreen) {
  const QPoint origin = Grid.CellRect(0, 0).topLeft();
  // Offsets from the screen's corner, with the pixel expected. Division by 3 must round down: -4
  // gives -2, where truncation would give -1.
  const struct {
    QPoint at;
    QPoint pixel;
  } cases[] = {{{0, 0}, {0, 0}},   {{2, 2}, {0, 0}},     {{3, 5}, {1, 1}},
               {{-1, -1}, {-1, -1}}, {{-3, -4}, {-1, -2}}, {{35, 0}, {11, 0}}};
  for (const auto& c : cases)
    EXPECT_EQ(Grid.PixelAt(origin + c.at), c.pixel) << c.at.x() << "," << c.at.y();
}

}  // namespace
