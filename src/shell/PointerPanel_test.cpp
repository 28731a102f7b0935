// The status bar's pointer panel: the display pixel and the character under the pointer while it
// is over the active document's picture, from real mouse events sent to the grid.
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

#include "shell/ShellFixture_test.h"

namespace {

class PointerPanelTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Child = New();
    ASSERT_NE(Child, nullptr);
    Grid = Child->CharsetGrid();
  }
  // A move without a button, as the window system sends it.
  void MoveTo(QPoint at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(Grid->mapToGlobal(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Grid, &event);
  }
  // The control point a little inside display pixel (x, y) as the grid shows it now.
  QPoint At(int x, int y) const {
    return Grid->PixelRectToScreenRect(QRect(x, y, 1, 1)).topLeft() + QPoint(Zoom() / 2, 0);
  }
  int Zoom() const { return Grid->PixelSize(); }
  QString Panel() const { return Main->StatusText(7); }

  TMDIChild* Child = nullptr;
  TC64CharsetGrid* Grid = nullptr;
};

TEST_F(PointerPanelTest, ShowsThePixelAndTheCharacterTheViewShowsThere) {
  struct TCase {
    const char* name;
    bool multicolor;
    TCharsetViewMode mode;
    int zoom;
    QPoint firstCell;  // scrolled to
    QPoint pixel;
    const char* text;
  };
  // In 2 x 2 display cell (c, r) shows character 16 * (r / 2) + c / 2 + 64 * (c % 2) +
  // 128 * (r % 2); in multicolor each column of a pair is named as ScreenToPixel names it.
  const TCase cases[] = {
      {"hi-res", false, csvm1x1, 1, {0, 0}, {12, 3}, "12, 3  $01 (1)"},
      {"hi-res last pixel", false, csvm1x1, 1, {0, 0}, {255, 63}, "255, 63  $FF (255)"},
      {"multicolor, odd column", true, csvm1x1, 3, {0, 0}, {17, 9}, "17, 9  $22 (34)"},
      {"multicolor, even column", true, csvm1x1, 3, {0, 0}, {16, 9}, "16, 9  $22 (34)"},
      {"2 x 2", false, csvm2x2, 2, {0, 0}, {8, 8}, "8, 8  $C0 (192)"},
      {"2 x 2 at the third cell", false, csvm2x2, 2, {0, 0}, {16, 0}, "16, 0  $01 (1)"},
      {"zoomed and scrolled", false, csvm1x1, 8, {4, 2}, {40, 20}, "40, 20  $45 (69)"},
      {"zoomed, scrolled, 2 x 2", true, csvm2x2, 8, {4, 2}, {41, 27}, "41, 27  $D2 (210)"},
  };
  Main->resize(900, 700);
  Child->parentWidget()->resize(500, 300);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Child->SetMulticolor(c.multicolor);
    Child->SetViewMode(c.mode);
    Child->SetZoom(c.zoom);
    Grid->ScrollTo(c.firstCell.x(), c.firstCell.y());
    ASSERT_EQ(Grid->FirstColumn(), c.firstCell.x());
    ASSERT_EQ(Grid->FirstRow(), c.firstCell.y());
    const QPoint at = At(c.pixel.x(), c.pixel.y());
    ASSERT_TRUE(Grid->rect().contains(at));
    ASSERT_EQ(Grid->ScreenToPixel(at), c.pixel);
    MoveTo(at);
    EXPECT_EQ(Panel(), c.text);
    // The panel keeps its width, so the text must fit in it whole.
    EXPECT_LE(Main->StatusPanel(7)->sizeHint().width(), Main->StatusPanel(7)->width());
    // Panel 1 keeps the focus character.
    EXPECT_EQ(Main->StatusText(1), Child->FocusText());
  }
}

TEST_F(PointerPanelTest, EmptyAfterLeavingThePictureTheGridOrTheActiveWindow) {
  Main->resize(900, 700);
  Child->parentWidget()->resize(500, 300);
  Child->SetZoom(1);
  ASSERT_GT(Grid->width(), kDisplayWidth);
  MoveTo(At(5, 5));
  EXPECT_EQ(Panel(), "5, 5  $00 (0)");
  // Beside the picture, inside the grid.
  MoveTo(QPoint(kDisplayWidth + 4, 5));
  EXPECT_EQ(Panel(), "");
  MoveTo(At(5, 5));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Grid, &leave);
  EXPECT_EQ(Panel(), "");

  // A scroll under a resting pointer names the pixel now under it.
  Child->SetZoom(8);
  MoveTo(At(9, 9));
  EXPECT_EQ(Panel(), "9, 9  $21 (33)");
  Grid->ScrollTo(1, 0);
  EXPECT_EQ(Panel(), "17, 9  $22 (34)");

  // Another window becomes active: the pointer was not over its picture.
  TMDIChild* other = New();
  ASSERT_EQ(Main->ActiveChild(), other);
  EXPECT_EQ(Panel(), "");
  // Moves over a window that is not the active one show nothing.
  MoveTo(At(9, 9));
  EXPECT_EQ(Panel(), "");
  // The other panels are as before.
  EXPECT_EQ(Main->StatusText(6), "1 x 1");
}

// Pointer moves keep their cost: with the tracking on all the time, a move without a button
// changes the panel's text only, without a repaint of the picture.
TEST_F(PointerPanelTest, AMoveRepaintsNothingOfThePicture) {
  Child->SetZoom(4);
  ASSERT_TRUE(Grid->hasMouseTracking());
  // Until whatever showing and zooming the window asked for has been painted.
  QEventLoop settle;
  QTimer::singleShot(300, &settle, &QEventLoop::quit);
  settle.exec();
  const int paints = Grid->PaintStats().Paints;
  ASSERT_GT(paints, 0);
  MoveTo(At(3, 3));
  MoveTo(At(30, 20));
  QApplication::processEvents();
  EXPECT_EQ(Panel(), "30, 20  $43 (67)");
  EXPECT_EQ(Grid->PaintStats().Paints, paints);
}

// A text change of a status panel costs that panel's repaint alone: no panel asks the status bar
// to lay itself out again, whatever the panels show (the pointer panel changes on every move).
TEST_F(PointerPanelTest, NewPanelTextsLayNothingOutAgain) {
  Main->resize(900, 700);
  Child->parentWidget()->resize(500, 300);
  Child->SetZoom(4);
  QEventLoop settle;
  QTimer::singleShot(300, &settle, &QEventLoop::quit);
  settle.exec();

  class TLayoutRequests : public QObject {
   public:
    int Count = 0;

   protected:
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::LayoutRequest) ++Count;
      return false;
    }
  } requests;
  Main->statusBar()->installEventFilter(&requests);
  for (int i = 0; i < 20; ++i) MoveTo(At(3 + i, 3 + i % 7));
  Child->SetMulticolor(true);  // the mode panel
  Main->UpdateStatus();
  QStatusTipEvent hint("A hint much longer than the first panel could ever show in its width");
  QApplication::sendEvent(Main.get(), &hint);
  QApplication::processEvents();
  EXPECT_EQ(Panel(), "22, 8  $22 (34)");
  EXPECT_EQ(requests.Count, 0);
  for (int i = 0; i < 8; ++i) {
    const QLabel* panel = Main->StatusPanel(i);
    EXPECT_EQ(panel->minimumSize(), panel->maximumSize()) << "panel " << i;
  }
}

}  // namespace
