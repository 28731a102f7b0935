// Zooming as pixel editors do: the wheel and the zoom keys step through 1, 2, 3, 4, 6, 8, 12, 16
// and keep the pixel under the pointer (or the focus, for keys) where it was, the very pixel
// where the view can scroll that far. Real wheel and key events sent to the grid.
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QWheelEvent>

#include "shell/ShellFixture_test.h"

namespace {

class ZoomAtPointerTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Child = New();
    ASSERT_NE(Child, nullptr);
    Grid = Child->CharsetGrid();
    // Big enough for a few cells, small enough to scroll from zoom 3 on.
    Child->parentWidget()->resize(700, 420);
    QApplication::processEvents();
  }
  void Wheel(QPoint at, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWheelEvent event(QPointF(at), QPointF(Grid->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Grid, &event);
  }
  // The commands behind Ctrl+period and Ctrl+comma (and their second keys).
  void Key(int key, Qt::KeyboardModifiers) {
    Child->Action(key == Qt::Key_Period ? "actionZoomIn" : "actionZoomOut")->trigger();
  }
  // The view cannot scroll further that way: no bar, or the bar at either end.
  static bool AtEdge(const QScrollBar* bar, int first) {
    return !bar->isVisible() || first == 0 || first == bar->maximum();
  }
  // The picture point under a control point, in picture pixels with fractions.
  QPointF Under(QPoint at) const { return Grid->PicturePointAt(at); }

  TMDIChild* Child = nullptr;
  TC64CharsetGrid* Grid = nullptr;
};

TEST_F(ZoomAtPointerTest, WheelAndKeysStepThroughTheZoomSteps) {
  const QPoint at(10, 10);
  const int up[] = {2, 3, 4, 6, 8, 12, 16, 16};
  for (int zoom : up) {
    Wheel(at, 120);
    EXPECT_EQ(Child->Zoom(), zoom);
  }
  const int down[] = {12, 8, 6, 4, 3, 2, 1, 1};
  for (int zoom : down) {
    Key(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(Child->Zoom(), zoom);
  }
  // From a zoom between two steps (chosen in the Zoom submenu) to the next step either way.
  Child->ZoomItem(5)->trigger();
  Key(Qt::Key_Period, Qt::ControlModifier);
  EXPECT_EQ(Child->Zoom(), 6);
  Child->ZoomItem(5)->trigger();
  Wheel(at, -120, Qt::ControlModifier);
  EXPECT_EQ(Child->Zoom(), 4);
}

TEST_F(ZoomAtPointerTest, ThePixelUnderThePointerStaysUnderIt) {
  ASSERT_GT(Grid->width(), 400);
  ASSERT_GT(Grid->height(), 200);
  const QPoint points[] = {{420, 150}, {350, 40}, {600, 300}, {30, 200}};
  for (const QPoint at : points) {
    Child->SetZoom(2);
    Grid->ScrollTo(0, 0);
    for (int turn = 0; turn < 7; ++turn) {
      const int delta = turn < 4 ? 120 : -120;
      const QPointF before = Under(at);
      const int zoom = Child->Zoom();
      Wheel(at, delta, turn % 2 ? Qt::ControlModifier : Qt::NoModifier);
      ASSERT_NE(Child->Zoom(), zoom);
      const QPointF after = Under(at);
      // Where the picture can scroll that far, the point moves by less than half a cell; else
      // the view stands at its edge.
      if (!AtEdge(Grid->ScrollerH(), Grid->FirstColumn())) {
        EXPECT_LE(std::abs(after.x() - before.x()), 4.0) << at.x() << "," << at.y() << " " << turn;
      }
      if (!AtEdge(Grid->ScrollerV(), Grid->FirstRow())) {
        EXPECT_LE(std::abs(after.y() - before.y()), 4.0) << at.x() << "," << at.y() << " " << turn;
      }
    }
  }
  // The readout under a fixed pointer at pixel 137 stays there from zoom 4 to 6 (it went to 91
  // when the view held its top left).
  Child->SetZoom(4);
  Grid->ScrollTo(0, 0);
  const QPoint at(4 * 137 + 2, 4 * 16 + 2);
  Wheel(at, 120);
  EXPECT_EQ(Child->Zoom(), 6);
  EXPECT_GT(Grid->FirstColumn(), 0);
  EXPECT_LE(std::abs(Under(at).x() - 137.5), 4.0);
}

TEST_F(ZoomAtPointerTest, TheReadoutUnderAFixedPointerNamesTheSamePixelAtEveryStep) {
  // Up from 8 to 16 and back under one pointer, where the view can scroll both ways at each of
  // these zooms: the pixel the pointer panel names never changes.
  Child->SetZoom(8);
  Grid->ScrollTo(10, 2);
  ASSERT_EQ(Grid->FirstRow(), 2);
  const QPoint at(301, 161);
  const QPoint pixel = Grid->ScreenToPixel(at);
  for (int turn = 0; turn < 4; ++turn) {
    Wheel(at, turn < 2 ? 120 : -120, Qt::ControlModifier);
    EXPECT_EQ(Grid->ScreenToPixel(at), pixel) << "zoom " << Child->Zoom();
  }
}

TEST_F(ZoomAtPointerTest, TheZoomKeysKeepTheFocusInPlace) {
  Child->SetZoom(3);
  Grid->SetCharFocus(20, 5);
  const QPoint before = Grid->PixelRectToScreenRect(Grid->WorkingArea()).center();
  Key(Qt::Key_Period, Qt::ControlModifier);
  EXPECT_EQ(Child->Zoom(), 4);
  Key(Qt::Key_Period, Qt::ControlModifier);
  EXPECT_EQ(Child->Zoom(), 6);
  const QPoint after = Grid->PixelRectToScreenRect(Grid->WorkingArea()).center();
  EXPECT_GT(Grid->FirstColumn(), 0);
  // Within half a cell at zoom 6 (the rows are too few to scroll in this window).
  EXPECT_LE(std::abs(after.x() - before.x()), 4 * 6);
  if (!AtEdge(Grid->ScrollerV(), Grid->FirstRow())) {
    EXPECT_LE(std::abs(after.y() - before.y()), 4 * 6);
  }
}

}  // namespace
