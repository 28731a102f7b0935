// The drawing tools as the user drives them: real mouse events sent to a document window's grid,
// the tool and colors windows set as the user would, the document and the undo history checked.
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimer>
#include <vector>

#include "editing/FloodFill.h"
#include "shell/ShellFixture_test.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolIds.h"

namespace {

class ToolsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Child = New();
    ASSERT_NE(Child, nullptr);
    Grid = Child->CharsetGrid();
    Child->SetZoom(2);
    Tools = &Main->EnsureToolForm();
    Colors = &Main->EnsureColorForm();
  }

  TCharsetDocument& Doc() { return Child->Document(); }
  // The control point in the middle of display pixel (x, y).
  QPoint At(int x, int y) const { return Grid->PixelRectToScreenRect(QRect(x, y, 1, 1)).center(); }

  void Send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(Grid->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(Grid, &event);
  }
  void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::MouseButtons held = {}) {
    Send(QEvent::MouseButtonPress, At(x, y), b, held | b);
  }
  void Move(int x, int y, Qt::MouseButtons held = Qt::LeftButton) {
    Send(QEvent::MouseMove, At(x, y), Qt::NoButton, held);
  }
  void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    Send(QEvent::MouseButtonRelease, At(x, y), b, Qt::NoButton);
  }
  void Click(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    Press(x, y, b);
    Release(x, y, b);
  }
  void DoubleClick(int x, int y) {
    // As Qt delivers it: press, release, double click (standing for the second press), release.
    Click(x, y);
    Send(QEvent::MouseButtonDblClick, At(x, y), Qt::LeftButton, Qt::LeftButton);
    Release(x, y);
  }
  void Key(int key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(Grid, &event);
  }

  int SetPixels() const {
    int n = 0;
    for (int y = 0; y < kDisplayHeight; ++y)
      for (int x = 0; x < kDisplayWidth; ++x) n += Child->Document().GetBit(x, y);
    return n;
  }
  std::string UndoName() const {
    std::string_view name;
    Child->UndoBuffer().UndoName(name);
    return std::string(name);
  }
  // Every point of the line from (x0, y0) to (x1, y1) as the painting primitives step it.
  static std::vector<QPoint> LinePoints(int x0, int y0, int x1, int y1) {
    std::vector<QPoint> points;
    ForEachLinePoint(x0, y0, x1, y1, [&](int x, int y) { points.push_back({x, y}); });
    return points;
  }

  TMDIChild* Child = nullptr;
  TC64CharsetGrid* Grid = nullptr;
  TToolForm* Tools = nullptr;
  TColorForm* Colors = nullptr;
};

TEST_F(ToolsTest, PenClickPaintsOnePixelOrOnePair) {
  Tools->SelectTool(kToolPen);
  Click(10, 5);
  EXPECT_EQ(SetPixels(), 1);
  EXPECT_EQ(Doc().GetBit(10, 5), 1);
  EXPECT_EQ(UndoName(), "Pen");
  EXPECT_FALSE(Child->IsMouseDown());
  EXPECT_FALSE(Child->IsCursorConfined());

  Child->Undo();
  Child->SetMulticolor(true);
  Click(11, 7);  // the odd column names the pair at 10
  EXPECT_EQ(SetPixels(), 2);
  EXPECT_EQ(Doc().GetBit(10, 7), 1);
  EXPECT_EQ(Doc().GetBit(11, 7), 1);
}

TEST_F(ToolsTest, FastPenDragLeavesAContinuousLine) {
  Tools->SelectTool(kToolPen);
  Press(10, 10);
  Move(40, 20);
  Move(45, 40);
  Release(45, 40);
  std::vector<QPoint> expected = LinePoints(10, 10, 40, 20);
  for (QPoint p : LinePoints(40, 20, 45, 40)) expected.push_back(p);
  for (QPoint p : expected) EXPECT_EQ(Doc().GetBit(p.x(), p.y()), 1) << p.x() << "," << p.y();
  EXPECT_EQ(SetPixels(), int(expected.size()) - 1);  // (40, 20) ends one segment, starts the next
  EXPECT_EQ(Child->UndoBuffer().Current(), 1);
}

TEST_F(ToolsTest, RightDragWithTheBrushErasesWhateverThePriority) {
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x) Doc().SetBit(x, y, 1);
  Tools->SelectTool(kToolBrush);
  Tools->SetFreeDrawSize(2);
  Tools->SetFreeDrawStyle(bsSquare);
  Tools->SetPaintPriority(ppBackground);  // would keep every set pixel for the left button
  Press(50, 30, Qt::RightButton);
  Move(70, 30, Qt::RightButton);
  Release(70, 30, Qt::RightButton);
  for (int x = 49; x <= 71; ++x)
    for (int y = 29; y <= 31; ++y) EXPECT_EQ(Doc().GetBit(x, y), 0) << x << "," << y;
  EXPECT_EQ(Doc().GetBit(48, 30), 1);
  EXPECT_EQ(Doc().GetBit(60, 32), 1);
  EXPECT_EQ(UndoName(), "Brush");
}

TEST_F(ToolsTest, XorStrokeRestoresThePointTwoSegmentsShare) {
  Tools->SelectTool(kToolPen);
  Tools->SetPaintPriority(ppXOR);
  Press(10, 10);
  Move(15, 10);
  Move(20, 10);
  Release(20, 10);
  EXPECT_EQ(Doc().GetBit(12, 10), 1);
  EXPECT_EQ(Doc().GetBit(18, 10), 1);
  EXPECT_EQ(Doc().GetBit(15, 10), 0);  // end of one segment and start of the next
  EXPECT_EQ(Doc().GetBit(10, 10), 0);  // the press dot and the first segment
}

TEST_F(ToolsTest, ASecondButtonStartsANewStrokeWithTheLeftButtonsColor) {
  Tools->SelectTool(kToolPen);
  Press(10, 10);
  Move(20, 10);
  Press(30, 12, Qt::RightButton, Qt::LeftButton);  // both held: the left button wins
  EXPECT_EQ(Doc().GetBit(30, 12), 1);
  EXPECT_EQ(Doc().GetBit(25, 11), 0);  // a dot, no segment from the last position
  EXPECT_EQ(SetPixels(), 12);
  Release(30, 12, Qt::RightButton);
  EXPECT_EQ(Child->UndoBuffer().Current(), 1);
}

TEST_F(ToolsTest, ADragKeepsTheOptionsAndSlotOfItsPress) {
  // The tool window and the slot change in the middle of a brush stroke (by key, say): the
  // stroke goes on as it began, and the next press takes the new values.
  Tools->SelectTool(kToolBrush);
  Tools->SetFreeDrawSize(1);
  Press(10, 10);
  Tools->SetFreeDrawSize(5);
  Colors->SelectSlot(0);  // the background slot would erase
  Move(20, 10);
  Release(20, 10);
  EXPECT_EQ(SetPixels(), 11);
  for (int x = 10; x <= 20; ++x) EXPECT_EQ(Doc().GetBit(x, 10), 1) << x;

  Colors->SelectSlot(3);
  Click(40, 40);
  EXPECT_GT(SetPixels(), 11 + 1);  // the new size
}

TEST_F(ToolsTest, StrokesMergeUntilTheColorChanges) {
  Tools->SelectTool(kToolPen);
  Click(10, 10);
  Click(20, 10);
  EXPECT_EQ(Child->UndoBuffer().Current(), 1);
  // A click in the palette of the colors window starts a new step.
  QWidget* selector = Colors->findChild<QWidget*>("ColorSelector");
  ASSERT_NE(selector, nullptr);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 50),
                    QPointF(selector->mapToGlobal(QPoint(30, 50))), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(selector, &press);
  EXPECT_EQ(Colors->Highlight(), 9);
  EXPECT_EQ(Child->GetSlotColor(3), 9);  // Color RAM is the selected swatch
  EXPECT_EQ(Grid->PaintColor(), 9);
  Click(30, 10);
  EXPECT_EQ(Child->UndoBuffer().Current(), 2);
  Child->Undo();
  EXPECT_EQ(Doc().GetBit(30, 10), 0);
  EXPECT_EQ(Doc().GetBit(10, 10), 1);
  EXPECT_EQ(Doc().GetBit(20, 10), 1);
  Child->Undo();
  EXPECT_EQ(SetPixels(), 0);
}

TEST_F(ToolsTest, PaletteClickWithoutADocumentSetsTheDefault) {
  Main->MdiArea()->closeAllSubWindows();
  ASSERT_EQ(Main->ActiveChild(), nullptr);
  QWidget* selector = Colors->findChild<QWidget*>("ColorSelector");
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 50), QPointF(30, 50), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(selector, &press);
  EXPECT_EQ(Colors->Highlight(), 9);
  EXPECT_EQ(Main->DefaultAttributes().Color(3), 9);
}

TEST_F(ToolsTest, LineIsARubberBandCommittedOnRelease) {
  Tools->SelectTool(kToolLine);
  Press(10, 10);
  Move(40, 30);
  EXPECT_EQ(Doc().GetBit(40, 30), 1);  // the live preview
  EXPECT_EQ(Child->PendingTool(), &Child->ToolFor(kToolLine));
  Move(20, 15);
  Release(20, 15);
  const std::vector<QPoint> expected = LinePoints(10, 10, 20, 15);
  for (QPoint p : expected) EXPECT_EQ(Doc().GetBit(p.x(), p.y()), 1);
  EXPECT_EQ(SetPixels(), int(expected.size()));
  EXPECT_EQ(Child->PendingTool(), nullptr);
  EXPECT_EQ(UndoName(), "Line");
  Child->Undo();
  EXPECT_EQ(SetPixels(), 0);
}

TEST_F(ToolsTest, RightButtonDuringALineCancelsIt) {
  Tools->SelectTool(kToolLine);
  Press(10, 10);
  Move(30, 20);
  Move(31, 20, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(SetPixels(), 0);
  EXPECT_EQ(Child->PendingTool(), nullptr);
  Release(31, 20);
  EXPECT_EQ(SetPixels(), 0);
  EXPECT_EQ(Child->UndoBuffer().Current(), 0);
}

// Drag with the left button, press the right one, let both go: the figure is withdrawn at the
// right press, and nothing it drew on the way (pixels, the cells Override recolored, the
// Modified flag) nor an undo step is left behind, whichever button comes up first.
TEST_F(ToolsTest, RightPressDuringAFigureWithdrawsItAndLeavesNoTrace) {
  struct TCase {
    int Tool;
    Qt::MouseButton FirstUp;
  };
  const TCase cases[] = {{kToolLine, Qt::RightButton},
                         {kToolLine, Qt::LeftButton},
                         {kToolBox, Qt::RightButton},
                         {kToolFilledBox, Qt::LeftButton},
                         {kToolEllipse, Qt::RightButton}};
  Child->SetOverrideColor(true);
  Child->SetSlotColor(3, 7);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tool);
    Doc().ClearModified();
    const TCharsetBytes pixels = Doc().PackCharset();
    const TColorRAM colors = Doc().ColorRAM;
    const int undoSteps = Child->UndoBuffer().Current();
    Tools->SelectTool(c.Tool);
    Press(10, 10);
    Move(40, 30);
    Press(44, 33, Qt::RightButton, Qt::LeftButton);
    Release(44, 33, c.FirstUp);
    Release(44, 33, c.FirstUp == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton);
    EXPECT_TRUE(Doc().PackCharset() == pixels);
    EXPECT_TRUE(Doc().ColorRAM == colors);
    EXPECT_FALSE(Doc().Modified());
    EXPECT_EQ(Child->UndoBuffer().Current(), undoSteps);
    EXPECT_EQ(Child->PendingTool(), nullptr);
    EXPECT_FALSE(Child->IsCursorConfined());
  }
}

TEST_F(ToolsTest, SquareBoxAndUndo) {
  Tools->SelectTool(kToolBox);
  Tools->SetSquare(true);
  Press(2, 2);
  Move(12, 5);
  Release(12, 5);
  // The drag (10, 3) becomes the square with sides of 10.
  EXPECT_EQ(Doc().GetBit(12, 12), 1);
  EXPECT_EQ(Doc().GetBit(2, 12), 1);
  EXPECT_EQ(Doc().GetBit(12, 2), 1);
  EXPECT_EQ(Doc().GetBit(7, 7), 0);
  EXPECT_EQ(SetPixels(), 40);
  EXPECT_EQ(UndoName(), "Box");
  Child->Undo();
  EXPECT_EQ(SetPixels(), 0);

  Tools->SelectTool(kToolFilledBox);
  Press(2, 2);
  Move(5, 4);
  Release(5, 4);
  EXPECT_EQ(SetPixels(), 12);
  EXPECT_EQ(UndoName(), "Filled Box");
}

TEST_F(ToolsTest, EllipseAroundThePressPointAndUndo) {
  Tools->SelectTool(kToolEllipse);
  Press(20, 20);
  Move(22, 22);
  Release(22, 22);
  const QPoint ring[] = {{2, 0}, {-2, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {0, 2}, {0, -2}};
  for (QPoint d : ring) EXPECT_EQ(Doc().GetBit(20 + d.x(), 20 + d.y()), 1);
  EXPECT_EQ(SetPixels(), 8);
  EXPECT_EQ(UndoName(), "Ellipse");
  Child->Undo();
  EXPECT_EQ(SetPixels(), 0);
}

TEST_F(ToolsTest, PolygonFromClicksDragsAndADoubleClick) {
  Tools->SelectTool(kToolPolygon);
  Tools->SetPolygonClosed(true);
  Press(10, 10);  // A
  Move(30, 10);
  Release(30, 10);  // B
  Click(30, 30);    // C
  EXPECT_EQ(Child->PendingTool(), &Child->ToolFor(kToolPolygon));
  EXPECT_EQ(Child->UndoBuffer().Current(), 0);
  DoubleClick(10, 30);  // D, then the closing edge back to A
  EXPECT_EQ(Child->PendingTool(), nullptr);
  for (int i = 10; i <= 30; ++i) {
    EXPECT_EQ(Doc().GetBit(i, 10), 1);
    EXPECT_EQ(Doc().GetBit(30, i), 1);
    EXPECT_EQ(Doc().GetBit(i, 30), 1);
    EXPECT_EQ(Doc().GetBit(10, i), 1);
  }
  EXPECT_EQ(SetPixels(), 80);
  EXPECT_EQ(UndoName(), "Polygon");
  Child->Undo();
  EXPECT_EQ(SetPixels(), 0);

  Tools->SetPolygonClosed(false);
  Click(10, 10);
  Click(30, 10);
  DoubleClick(30, 30);
  EXPECT_EQ(Doc().GetBit(10, 20), 0);  // a polyline stays open
  EXPECT_EQ(SetPixels(), 41);
  EXPECT_EQ(UndoName(), "Polyline");
}

TEST_F(ToolsTest, EscapeWithdrawsAPendingPolygon) {
  Doc().SetBit(100, 50, 1);
  Tools->SelectTool(kToolPolygon);
  Click(10, 10);
  Click(30, 10);
  EXPECT_GT(SetPixels(), 1);
  Key(Qt::Key_Escape);
  EXPECT_EQ(Child->PendingTool(), nullptr);
  EXPECT_EQ(SetPixels(), 1);
  EXPECT_EQ(Doc().GetBit(100, 50), 1);
  EXPECT_EQ(Child->UndoBuffer().Current(), 0);
}

TEST_F(ToolsTest, PaintingWithAnotherToolEndsAPendingPolygonFirst) {
  Tools->SelectTool(kToolPolygon);
  Click(10, 10);
  Click(30, 10);
  Tools->SelectTool(kToolPen);
  Click(50, 50);
  EXPECT_EQ(Child->PendingTool(), nullptr);
  EXPECT_EQ(SetPixels(), 1);  // the polygon is gone, the pen's dot stays
  EXPECT_EQ(Doc().GetBit(50, 50), 1);
}

TEST_F(ToolsTest, SprayOfSizeOneEitherMissesOrHitsThePointer) {
  Tools->SelectTool(kToolSprayPaint);
  Tools->SetSprayPaintSize(1);
  Tools->SetSprayPaintFlow(31);
  Press(30, 30);
  Move(31, 30);
  Release(31, 30);
  EXPECT_EQ(SetPixels(), 0);
  EXPECT_EQ(UndoName(), "Spray Paint");

  Tools->SetSprayPaintFlow(32);
  Press(40, 30);
  EXPECT_EQ(SetPixels(), 1);
  EXPECT_EQ(Doc().GetBit(40, 30), 1);
  Move(50, 31);
  Release(50, 31);
  EXPECT_EQ(SetPixels(), 2);
  EXPECT_EQ(Doc().GetBit(50, 31), 1);
}

TEST_F(ToolsTest, ColorReplacerRecolorsACellWithoutTouchingPixels) {
  Doc().SetBit(19, 12, 1);
  Main->SetSlotColor(3, 7);
  ASSERT_NE(Doc().ColorRAM[CellIndex(2, 1)], 7);
  Tools->SelectTool(kToolColorReplacer);
  Click(2 * 8 + 3, 1 * 8 + 4);
  EXPECT_EQ(Doc().ColorRAM[CellIndex(2, 1)], 7);
  EXPECT_NE(Doc().ColorRAM[CellIndex(3, 1)], 7);
  EXPECT_EQ(SetPixels(), 1);
  EXPECT_EQ(UndoName(), "Replace Color");
}

TEST_F(ToolsTest, PushBrushSmearsThePairPickedAtThePress) {
  Child->SetMulticolor(true);
  Doc().SetBit(20, 10, 1);  // pair %10: $D023
  Tools->SelectTool(kToolPushBrush);
  Tools->SetPushBrushSize(1);
  Press(21, 10);
  Move(30, 10);
  Move(40, 10);
  Release(40, 10);
  for (int x = 20; x <= 40; x += 2) {
    EXPECT_EQ(PickColor(Doc(), x, 10), 2) << x;
  }
  EXPECT_EQ(PickColor(Doc(), 42, 10), 0);
  EXPECT_EQ(UndoName(), "Push Brush");
}

TEST_F(ToolsTest, FloodFillFollowsTheDisplayIn2x2) {
  Child->SetViewMode(csvm2x2);
  for (int y = 0; y < kDisplayHeight; ++y) Doc().SetBit(12, y, 1);
  TCharsetDocument expected;
  expected.SetViewMode(csvm2x2);
  expected.PixelPlane = Doc().PixelPlane;
  TBrushParams params;
  params.Color = 3;
  FloodFill(expected, 3, 3, params);

  Tools->SelectTool(kToolFloodFill);
  Click(3, 3, Qt::RightButton);  // any button fills
  EXPECT_EQ(Doc().PixelPlane, expected.PixelPlane);
  for (int y = 0; y < kDisplayHeight; ++y) {
    EXPECT_EQ(Doc().GetBit(11, y), 1);
    EXPECT_EQ(Doc().GetBit(13, y), 0);
  }
  EXPECT_EQ(UndoName(), "Flood Fill");
  EXPECT_FALSE(Child->IsCursorConfined());
}

TEST_F(ToolsTest, SelectToolDragsASelectionOfCells) {
  Tools->SelectTool(kToolSelect);
  Press(10, 10);
  Move(30, 20);
  Release(30, 20);
  ASSERT_TRUE(Grid->SelectionActive());
  EXPECT_EQ(Grid->Selection(), QRect(QPoint(1, 1), QPoint(3, 2)));
}

TEST_F(ToolsTest, DraggingAtTheEdgeScrollsOneCellPerMove) {
  Child->SetZoom(16);
  Tools->SelectTool(kToolPen);
  const int edge = Grid->width() - 1;
  const QPoint start = At(1, 1);
  Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(Child->IsCursorConfined());
  const QRect before = Child->ConfinedTo();
  Send(QEvent::MouseMove, {edge, start.y()}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Grid->FirstColumn(), 1);
  Send(QEvent::MouseMove, {edge, start.y()}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Grid->FirstColumn(), 2);
  // Zooming while confined renews the rectangle.
  Child->SetZoom(1);
  EXPECT_TRUE(Child->IsCursorConfined());
  EXPECT_NE(Child->ConfinedTo(), before);
  Send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(Child->IsCursorConfined());
}

TEST_F(ToolsTest, PastTheEdgeEachMoveScrollsOnceThoughThePointerPutBackReportsAMove) {
  // As a real display does: the pointer put back inside the grid comes back as a move event of
  // its own, after the move that went past the edge.
  Child->SetPointerMover([this](QPoint global) {
    QCoreApplication::postEvent(
        Grid, new QMouseEvent(QEvent::MouseMove, QPointF(Grid->mapFromGlobal(global)),
                              QPointF(global), Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
  });
  Child->SetZoom(16);
  for (const int tool : {kToolPen, kToolLine, kToolPushBrush, kToolSprayPaint}) {
    Grid->ScrollTo(0, 0);
    Tools->SelectTool(tool);
    const QPoint start = At(1, 1);
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int move = 1; move <= 3; ++move) {
      Send(QEvent::MouseMove, {Grid->width() + 30, start.y()}, Qt::NoButton, Qt::LeftButton);
      QCoreApplication::sendPostedEvents(Grid, QEvent::MouseMove);
      EXPECT_EQ(Grid->FirstColumn(), move) << "tool " << tool;
    }
    Send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
  }
}

// The regions of the paint events the grid receives.
class TPaintLog : public QObject {
 public:
  explicit TPaintLog(QWidget& widget) { widget.installEventFilter(this); }
  QRegion All;
  int Paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++Paints;
      All |= static_cast<QPaintEvent*>(event)->region();
    }
    return false;
  }
};

TEST_F(ToolsTest, MouseStepsRepaintOnlyWhatTheyChange) {
  auto settle = [] {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  };
  auto screen = [this](QRect pixels) { return QRegion(Grid->PixelRectToScreenRect(pixels)); };
  Child->SetZoom(16);
  settle();

  // The pen: moves within a display pixel and over painted pixels change nothing and paint
  // nothing; a new pixel repaints its own square only.
  Tools->SelectTool(kToolPen);
  Press(3, 3);
  Move(4, 3);
  settle();
  TPaintLog log(*Grid);
  Send(QEvent::MouseMove, At(4, 3) + QPoint(3, -2), Qt::NoButton, Qt::LeftButton);
  Move(3, 3);
  settle();
  EXPECT_EQ(log.Paints, 0);
  Move(3, 4);
  settle();
  EXPECT_EQ(log.All, screen(QRect(3, 4, 1, 1)));
  Release(3, 4);
  settle();

  // A rubber band: a move repaints within the old and the new band.
  Tools->SelectTool(kToolLine);
  Press(2, 10);
  Move(12, 10);
  settle();
  log.All = QRegion();
  Move(12, 12);
  settle();
  EXPECT_FALSE(log.All.isEmpty());
  EXPECT_TRUE((log.All - screen(QRect(QPoint(2, 10), QPoint(12, 12)))).isEmpty())
      << log.All.boundingRect().x() << "," << log.All.boundingRect().y() << " "
      << log.All.boundingRect().width() << "x" << log.All.boundingRect().height();
  Release(12, 12);
}

// A tool's step refreshes the status bar only when something it shows moved, which the step
// itself reports: the first change of a saved document shows "Modified" as soon as the step is
// made, whether the tool records its step at the press or at the release.
TEST_F(ToolsTest, AToolsFirstChangeShowsModifiedAtOnce) {
  struct TCase {
    const char* Name;
    TToolId Tool;
    bool Drag;  // pressed at (2, 2) and released at (6, 6), else only pressed at (5, 5)
  };
  const TCase cases[] = {
      {"pen press", kToolPen, false},
      {"flood fill press", kToolFloodFill, false},
      {"push brush press", kToolPushBrush, false},
      {"box release", kToolBox, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Tools->SelectTool(c.Tool);
    Doc().ClearModified();
    Main->UpdateStatus();
    ASSERT_EQ(Main->StatusText(2), "");
    if (c.Drag) {
      Press(2, 2);
      Move(6, 6);
      Release(6, 6);
    } else {
      Press(5, 5);
    }
    EXPECT_EQ(Main->StatusText(2), "Modified");
    Release(5, 5);
    Child->Action("actionUndo")->trigger();
  }
}

// The command tables are walked when the event loop is about to wait, but not after the pointer
// only moved over the grid: a drag would pay for a walk with every move.
TEST_F(ToolsTest, PointerMovesOverTheGridLeaveTheCommandStatesAlone) {
  // Runs the event loop, which waits on the way, until the grid's next paint (or for a time).
  // Made once: making objects sends events of its own.
  struct TIdle : QObject {
    QEventLoop Loop;
    QTimer Timer;
    bool QuitOnPaint = false;
    bool eventFilter(QObject*, QEvent* event) override {
      if (QuitOnPaint && event->type() == QEvent::Paint) Loop.quit();
      return false;
    }
  } idle;
  idle.Timer.setSingleShot(true);
  QObject::connect(&idle.Timer, &QTimer::timeout, &idle.Loop, &QEventLoop::quit);
  Grid->installEventFilter(&idle);
  auto untilPaint = [&] {
    idle.QuitOnPaint = true;
    idle.Timer.start(2000);  // only if no paint comes
    Grid->update();
    idle.Loop.exec();
    idle.Timer.stop();
  };
  QAction* undo = Child->Action("actionUndo");
  Tools->SelectTool(kToolPen);
  Click(3, 3);
  Child->Undo();
  // Until the main window's layout animations, which the walks' changes start, are over.
  idle.QuitOnPaint = false;
  idle.Timer.start(500);
  idle.Loop.exec();
  untilPaint();
  ASSERT_FALSE(undo->isEnabled());
  // An undo step appears behind the tables' back; moves alone do not bring it to the menu.
  Child->UndoBuffer().RecordAction(uaPen);
  Move(5, 5, Qt::NoButton);
  untilPaint();
  EXPECT_FALSE(undo->isEnabled());
  // Any other event does.
  Key(Qt::Key_Shift);
  untilPaint();
  EXPECT_TRUE(undo->isEnabled());
  Grid->removeEventFilter(&idle);
}

TEST_F(ToolsTest, KeysChooseToolsAndSlots) {
  const QString letters = "qwertyuiopasdfk";
  for (int id = 0; id < kToolCount; ++id) {
    Key(0, letters.mid(id, 1));
    EXPECT_EQ(Tools->CurrentTool(), id);
  }
  Key(Qt::Key_Q, "q");
  Key(Qt::Key_Z, "z");
  EXPECT_EQ(Tools->CurrentTool(), kToolPick);
  Key(Qt::Key_Z, "z");
  EXPECT_EQ(Tools->CurrentTool(), kToolArrow);

  Key(Qt::Key_2, "2");
  EXPECT_EQ(Colors->SelectedSlot(), 1);
  Key(Qt::Key_3, "3");  // $D022 exists only in multicolor
  EXPECT_EQ(Colors->SelectedSlot(), 1);
  Key(Qt::Key_1, "1");
  EXPECT_EQ(Colors->SelectedSlot(), 0);
  Child->SetMulticolor(true);
  Key(Qt::Key_3, "3");
  EXPECT_EQ(Colors->SelectedSlot(), 2);
  Key(Qt::Key_4, "4");
  EXPECT_EQ(Colors->SelectedSlot(), 3);
  EXPECT_EQ(Colors->CurrentColorSlot(), 2);
}

TEST_F(ToolsTest, ChoosingASlotStartsANewUndoStep) {
  Tools->SelectTool(kToolPen);
  Click(10, 10);
  Key(Qt::Key_2, "2");
  Key(Qt::Key_1, "1");
  Click(20, 10);
  EXPECT_EQ(Child->UndoBuffer().Current(), 2);
}

// A tool chosen by key while the button is held takes effect at the next press; the drag goes on
// with the tool it was pressed with. Painting for a press that recorded no step (Select, or a
// polygon press withdrawn by Undo) would be in no undo step, so undo and redo would lose it.
TEST_F(ToolsTest, ADragKeepsTheToolItWasPressedWith) {
  struct TCase {
    const char* Name;
    int PressTool;
    bool UndoWhileHeld;  // Ctrl+Z with the button down: withdraws a pending figure
    int PixelsAfterDrag;
    int Steps;
  };
  const TCase cases[] = {
      {"select press, pen chosen", kToolSelect, false, 0, 0},
      {"polygon press withdrawn, pen chosen", kToolPolygon, true, 0, 0},
      {"pen press, select chosen", kToolPen, false, 21, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (uint8_t& b : Doc().PixelPlane) b = 0;
    while (Child->UndoBuffer().Current() > 0) Child->Undo();
    Tools->SelectTool(c.PressTool);
    Press(10, 10);
    if (c.UndoWhileHeld) Child->Undo();
    Key(0, c.PressTool == kToolPen ? "w" : "e");
    Move(30, 10);
    EXPECT_EQ(SetPixels(), c.PixelsAfterDrag);
    Release(30, 10);
    EXPECT_EQ(Child->UndoBuffer().Current(), c.Steps);
    // Whatever the drag painted comes back by undo and redo.
    const auto painted = Doc().PixelPlane;
    while (Child->UndoBuffer().Current() > 0) Child->Undo();
    EXPECT_EQ(SetPixels(), 0);
    for (int i = 0; i < c.Steps; ++i) Child->Redo();
    EXPECT_TRUE(Doc().PixelPlane == painted);
    Child->UndoBuffer().ResetMerge();
  }
}

}  // namespace
