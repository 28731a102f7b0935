// Figures as pixel editors draw them: ellipses dragged from corner to corner (an option of the
// options dialog; from the centre stays the default), and a polygon whose next edge follows the
// pointer between clicks. Real mouse events sent to a document window's grid.
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>

#include "shell/ShellFixture_test.h"
#include "shell/dialogs/OptionsForm.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolIds.h"

namespace {

class FigureHabitsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Child = New();
    ASSERT_NE(Child, nullptr);
    Grid = Child->CharsetGrid();
    Child->SetZoom(2);
    Tools = &Main->EnsureToolForm();
  }
  QPoint At(int x, int y) const { return Grid->PixelRectToScreenRect(QRect(x, y, 1, 1)).center(); }
  void Send(QEvent::Type type, QPoint pixel, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPoint at = At(pixel.x(), pixel.y());
    QMouseEvent event(type, QPointF(at), QPointF(Grid->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(Grid, &event);
  }
  void Drag(QPoint from, QPoint to) {
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  void Click(QPoint p) {
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  }
  void Hover(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
  // The bounding box of the set pixels (invalid when none is set).
  QRect SetBox() const {
    QRect box;
    for (int y = 0; y < kDisplayHeight; ++y)
      for (int x = 0; x < kDisplayWidth; ++x)
        if (Child->Document().GetBit(x, y)) box |= QRect(x, y, 1, 1);
    return box;
  }
  bool Set(int x, int y) const { return Child->Document().GetBit(x, y); }
  void ChooseCornerOption(bool on) {
    Prompts.DialogHandler = [on](QDialog* dialog) {
      dialog->show();
      static_cast<TOptionsForm*>(dialog)->chkEllipseCorner->setChecked(on);
      dialog->hide();
      return int(QDialog::Accepted);
    };
    Main->Action("actionOptions")->trigger();
    ASSERT_EQ(Main->GlobalOptions().EllipseFromCorner, on);
  }

  TMDIChild* Child = nullptr;
  TC64CharsetGrid* Grid = nullptr;
  TToolForm* Tools = nullptr;
};

TEST_F(FigureHabitsTest, EllipsesFromTheCentreByDefaultAndFromCornerToCornerAsAnOption) {
  EXPECT_FALSE(Main->GlobalOptions().EllipseFromCorner);
  struct TCase {
    const char* Name;
    bool Corner;
    TToolId Tool;
    bool Circle;
    QPoint From, To;
    QRect Box;  // what the figure covers
  };
  const TCase cases[] = {
      {"centre",
       false,
       kToolEllipse,
       false,
       {30, 20},
       {40, 26},
       QRect(QPoint(20, 14), QPoint(40, 26))},
      {"corners",
       true,
       kToolEllipse,
       false,
       {30, 20},
       {40, 26},
       QRect(QPoint(30, 20), QPoint(40, 26))},
      {"corners, dragged up and left",
       true,
       kToolEllipse,
       false,
       {40, 26},
       {30, 20},
       QRect(QPoint(30, 20), QPoint(40, 26))},
      // An even side: the ellipse's sides are odd, so it stays one pixel inside.
      {"corners, even sides",
       true,
       kToolFilledEllipse,
       false,
       {30, 20},
       {41, 27},
       QRect(QPoint(30, 20), QPoint(40, 26))},
      {"corners, circle",
       true,
       kToolEllipse,
       true,
       {30, 20},
       {40, 24},
       QRect(QPoint(30, 20), QPoint(40, 30))},
      {"centre, circle",
       false,
       kToolEllipse,
       true,
       {30, 20},
       {34, 22},
       QRect(QPoint(26, 16), QPoint(34, 24))},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ChooseCornerOption(c.Corner);
    Child->Document().PixelPlane.fill(0);
    Tools->SelectTool(c.Tool);
    Tools->SetCircle(c.Circle);
    Tools->SetFilledCircle(c.Circle);
    Drag(c.From, c.To);
    EXPECT_EQ(SetBox(), c.Box);
  }
}

TEST_F(FigureHabitsTest, ThePolygonsNextEdgeFollowsThePointerBetweenClicks) {
  Tools->SelectTool(kToolPolygon);
  Tools->SetPolygonClosed(false);
  Click({10, 10});
  Hover({30, 10});
  // The rubber band from the last corner to the pointer.
  for (int x = 10; x <= 30; ++x) EXPECT_TRUE(Set(x, 10)) << x;
  Hover({10, 30});
  EXPECT_FALSE(Set(30, 10));  // the band moved on and left nothing behind
  EXPECT_FALSE(Set(20, 10));
  for (int y = 10; y <= 30; ++y) EXPECT_TRUE(Set(10, y)) << y;
  // A click elsewhere than the last hover: only the edge to the click stays.
  Hover({40, 40});
  Click({40, 10});
  Hover({40, 30});
  EXPECT_TRUE(Set(25, 10));
  EXPECT_FALSE(Set(25, 25));  // the diagonal to (40, 40) is gone
  EXPECT_TRUE(Set(40, 20));   // the band below the second corner
  // Esc withdraws everything, the band too.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Grid, &esc);
  EXPECT_FALSE(SetBox().isValid());
  EXPECT_EQ(Child->PendingTool(), nullptr);
}

}  // namespace
