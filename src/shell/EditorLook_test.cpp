// The document window's look: a dark surround, grid lines that show on black and white pixels,
// a selection and paste frame in black and white dashes and a focus frame of one color, read
// back from the window's own rendering (grab()).
#include "view/EditorLook.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSet>

#include "shell/ShellFixture_test.h"

namespace {

class EditorLookTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Child = New();
    ASSERT_NE(Child, nullptr);
    Grid = Child->CharsetGrid();
    Child->parentWidget()->resize(900, 400);
    Child->SetZoom(3);
    QApplication::processEvents();
  }
  QImage Shot() { return Grid->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The colors of a shot inside a region.
  static QSet<QRgb> ColorsIn(const QImage& image, const QRegion& region) {
    QSet<QRgb> colors;
    for (const QRect& r : region)
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
          if (image.rect().contains(x, y)) colors.insert(image.pixel(x, y) | 0xFF000000);
    return colors;
  }
  static QRgb Rgb(TColor c) { return qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

  TMDIChild* Child = nullptr;
  TC64CharsetGrid* Grid = nullptr;
};

TEST_F(EditorLookTest, TheSurroundIsDarkAndTheLinesShowOnBlackAndWhite) {
  ASSERT_GT(Grid->width(), 256 * 3 + 10);
  const QImage shot = Shot();
  EXPECT_EQ(shot.pixel(256 * 3 + 5, 10) | 0xFF000000, Rgb(kSurroundColor));
  EXPECT_LT(qGray(Rgb(kSurroundColor)), 80);
  // Lines that differ clearly from black and from white.
  for (TColor line : {kPixelLineColor, kCellLineColor}) {
    const QRgb c = Rgb(line);
    EXPECT_GT(qGray(c), 60);
    EXPECT_LT(qGray(c), 195);
  }
  EXPECT_EQ(Grid->GridLineColor(), kPixelLineColor);
  EXPECT_EQ(Grid->MajorGridLineColor(), kCellLineColor);
}

TEST_F(EditorLookTest, FramesShowOnAnyColor) {
  // Cells 2 and 3 of the first row set, so frames run over set and clear pixels.
  for (int y = 0; y < 8; ++y)
    for (int x = 16; x < 32; ++x) Child->Document().SetBit(x, y, 1);
  Grid->update();
  // The focus frame: one color all round.
  Grid->SetCharFocus(2, 0);
  const QImage focusShot = Shot();
  const TC64CharsetGrid::TOverlay focus = Grid->WantedOverlay();
  ASSERT_EQ(focus.Kind, TC64CharsetGrid::okFocus);
  EXPECT_EQ(ColorsIn(focusShot, TC64CharsetGrid::OutlineRegion(focus)),
            QSet<QRgb>{Rgb(focus.Color)});
  // The selection: black and white dashes, over the set and the clear cells alike.
  Grid->SetSelection(1, 0, 4, 1);
  const QImage selectionShot = Shot();
  const TC64CharsetGrid::TOverlay selection = Grid->WantedOverlay();
  ASSERT_EQ(selection.Kind, TC64CharsetGrid::okSelection);
  EXPECT_EQ(ColorsIn(selectionShot, TC64CharsetGrid::OutlineRegion(selection)),
            (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
  // A grid of its own keeps the outline drawn by exclusive-or.
  TC64CharsetGrid bare;
  EXPECT_EQ(bare.OverlayStyle(), TC64CharsetGrid::osXor);
  EXPECT_EQ(bare.VoidColor(), 0xFFFFFFu);
}

// The options dialog's marks: a black and white frame round the cell under the pointer, and
// the character numbers (white on a black shadow); both off by default.
TEST_F(EditorLookTest, HoverFrameAndCharacterNumbersAreOptions) {
  Child->SetZoom(4);
  auto move = [&](QPoint at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(Grid->mapToGlobal(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Grid, &event);
  };
  const QPoint overCell(3 * 32 + 10, 1 * 32 + 10);  // display cell 3, 1 at zoom 4
  const QImage plain = Shot();
  move(overCell);
  EXPECT_FALSE(Grid->HoverCell());
  EXPECT_EQ(Shot(), plain);

  TGlobalOptions o = Main->GlobalOptions();
  o.HoverHighlight = true;
  Main->SetGlobalOptions(o);
  move(overCell);
  ASSERT_TRUE(Grid->HoverCell());
  EXPECT_EQ(*Grid->HoverCell(), QPoint(3, 1));
  const QRegion band = Grid->HoverRegion(QPoint(3, 1));
  EXPECT_EQ(ColorsIn(Shot(), band), (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
  move(overCell + QPoint(32, 0));
  EXPECT_EQ(*Grid->HoverCell(), QPoint(4, 1));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Grid, &leave);
  EXPECT_FALSE(Grid->HoverCell());

  // Numbers: the cells show digits in white over a black shadow; off, the picture alone.
  o.CellNumbers = 1;
  Main->SetGlobalOptions(o);
  EXPECT_EQ(Grid->CellNumbers(), TC64CharsetGrid::cnHex);
  const QImage numbered = Shot();
  const QRect cell(3 * 32, 1 * 32, 32, 32);
  EXPECT_NE(numbered.copy(cell), plain.copy(cell));
  // Light digits: something in the cell is lighter than anything the empty cell had.
  int lightest = 0;
  for (QRgb c : ColorsIn(numbered, QRegion(cell))) lightest = std::max(lightest, qGray(c));
  EXPECT_GT(lightest, 150);
  o.CellNumbers = 2;
  Main->SetGlobalOptions(o);
  EXPECT_NE(Shot(), numbered);  // "35" instead of "23"
  o.CellNumbers = 0;
  o.HoverHighlight = false;
  Main->SetGlobalOptions(o);
  EXPECT_EQ(Shot(), plain);
}

}  // namespace
