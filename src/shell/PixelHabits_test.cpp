// Habits of pixel editors in the document window, through real mouse and key events sent to its
// grid: panning with Space or the middle button, picking a color source with Alt or the Pick tool.
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>

#include "editing/PaintSurface.h"
#include "shell/ShellFixture_test.h"
#include "shell/dialogs/ShortcutsForm.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolIds.h"

namespace {

class PixelHabitsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Child = New();
    ASSERT_NE(Child, nullptr);
    Grid = Child->CharsetGrid();
    Child->parentWidget()->resize(700, 420);
    QApplication::processEvents();
    Tools = &Main->EnsureToolForm();
    Colors = &Main->EnsureColorForm();
  }

  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), QPointF(Grid->mapToGlobal(at)), button, held, mods);
    QApplication::sendEvent(Grid, &event);
  }
  // A drag from one control point to another with one button, in a few steps.
  void Drag(QPoint from, QPoint to, Qt::MouseButton button) {
    Mouse(QEvent::MouseButtonPress, from, button, button);
    for (int i = 1; i <= 4; ++i)
      Mouse(QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, button);
    Mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
  }
  void Key(QEvent::Type type, int key, const QString& text = {}, bool repeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
    QApplication::sendEvent(Grid, &event);
  }
  QPoint FirstCell() const { return {Grid->FirstColumn(), Grid->FirstRow()}; }
  int SetPixels() const {
    int n = 0;
    for (int y = 0; y < kDisplayHeight; ++y)
      for (int x = 0; x < kDisplayWidth; ++x) n += Child->Document().GetBit(x, y);
    return n;
  }

  TMDIChild* Child = nullptr;
  TC64CharsetGrid* Grid = nullptr;
  TToolForm* Tools = nullptr;
  TColorForm* Colors = nullptr;
};

TEST_F(PixelHabitsTest, SpaceAndTheMiddleButtonPanWithoutPaintingInEveryTool) {
  Child->SetZoom(8);  // a cell is 64 control pixels
  const TToolId tools[] = {kToolPen,    kToolBrush,   kToolLine, kToolFloodFill,
                           kToolSelect, kToolPolygon, kToolArrow};
  for (TToolId tool : tools) {
    Tools->SelectTool(tool);
    Grid->ScrollTo(10, 2);
    const QPoint focus = Grid->Focus();
    // The middle button: dragging 2 cells left and one up shows what lies right and below.
    Drag({400, 300}, {400 - 128, 300 - 64}, Qt::MiddleButton);
    EXPECT_EQ(FirstCell(), QPoint(12, 3)) << tool;
    // Space held: the left button pans back, the pointer is a hand meanwhile.
    Key(QEvent::KeyPress, Qt::Key_Space, " ");
    Key(QEvent::KeyPress, Qt::Key_Space, " ", true);  // the key's repeat changes nothing
    EXPECT_EQ(Grid->cursor().shape(), Qt::OpenHandCursor);
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Grid->cursor().shape(), Qt::ClosedHandCursor);
    Mouse(QEvent::MouseMove, {100 + 100, 100}, Qt::NoButton, Qt::LeftButton);  // 1.6 cells
    Mouse(QEvent::MouseButtonRelease, {100 + 100, 100}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(FirstCell(), QPoint(10, 3)) << tool;
    EXPECT_EQ(Grid->cursor().shape(), Qt::OpenHandCursor);
    Key(QEvent::KeyRelease, Qt::Key_Space, " ");
    EXPECT_EQ(Grid->cursor().shape(), Qt::ArrowCursor);
    // Nothing was painted, focused, selected or left pending, and no undo step recorded.
    EXPECT_EQ(SetPixels(), 0) << tool;
    EXPECT_EQ(Grid->Focus(), focus) << tool;
    EXPECT_FALSE(Grid->SelectionActive()) << tool;
    EXPECT_EQ(Child->PendingTool(), nullptr) << tool;
    std::string_view undo;
    EXPECT_FALSE(Child->UndoBuffer().UndoName(undo)) << tool;
  }
  // Without Space the left button paints again.
  Tools->SelectTool(kToolPen);
  Drag({100, 100}, {200, 100}, Qt::LeftButton);
  EXPECT_GT(SetPixels(), 0);
}

TEST_F(PixelHabitsTest, LosingTheFocusEndsSpace) {
  Child->SetZoom(8);
  Tools->SelectTool(kToolPen);
  Key(QEvent::KeyPress, Qt::Key_Space, " ");
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(Grid, &out);
  EXPECT_EQ(Grid->cursor().shape(), Qt::ArrowCursor);
  Drag({100, 100}, {200, 100}, Qt::LeftButton);  // paints: Space's release went elsewhere
  EXPECT_GT(SetPixels(), 0);
}

// Alt + click with a drawing tool, and a click with the Pick tool (chosen by its key), take the
// source a pixel shows in its cell's kind; the document stays as it was.
TEST_F(PixelHabitsTest, AltClickAndThePickToolTakeTheSourceUnderThePointer) {
  Child->SetZoom(4);
  TCharsetDocument& doc = Child->Document();
  auto cellOf = [&](int x, int y) -> uint8_t& {
    return doc.ColorRAM[TCharsetSurface(doc).Locate(x, y).Cell];
  };
  struct TCase {
    const char* Name;
    bool Multicolor, Rule;
    uint8_t CellColor;
    int Bits;        // the two bits at pixels 2 and 3 of row 0 (hi-res: pixel 2 only, the high bit)
    int WindowSlot;  // 0 Color RAM, 1 $D021, 2 $D022, 3 $D023
  };
  const TCase cases[] = {
      {"hi-res, set", false, false, 5, 2, 0},
      {"hi-res, clear", false, false, 5, 0, 1},
      {"multicolor %01", true, false, 13, 1, 2},
      {"multicolor %10", true, false, 13, 2, 3},
      {"multicolor %11", true, false, 14, 3, 0},
      {"multicolor %00", true, false, 14, 0, 1},
      {"hi-res cell under the rule, set", true, true, 6, 2, 0},
      {"hi-res cell under the rule, clear right", true, true, 6, 1, 1},
  };
  for (const TCase& c : cases) {
    for (bool withTool : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (withTool ? ", Pick tool" : ", Alt + click"));
      Child->SetMulticolor(c.Multicolor);
      Child->SetC64ColorRule(c.Rule);
      doc.SetBit(2, 0, c.Bits >> 1 & 1);
      doc.SetBit(3, 0, c.Bits & 1);
      cellOf(2, 0) = c.CellColor;
      Child->SetSlotColor(3, 1);
      Colors->SelectSlot(c.WindowSlot == 1 ? 0 : 1);  // anything else first
      const TPixelPlane before = doc.PixelPlane;
      if (withTool) {
        Key(QEvent::KeyPress, Qt::Key_K, "k");
        ASSERT_EQ(Tools->CurrentTool(), kToolPick);
      } else {
        Tools->SelectTool(kToolPen);
      }
      const QPoint at = Grid->PixelRectToScreenRect(QRect(2, 0, 1, 1)).center();
      const Qt::KeyboardModifiers mods = withTool ? Qt::NoModifier : Qt::AltModifier;
      Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, mods);
      Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, mods);
      EXPECT_EQ(Colors->SelectedSlot(), c.WindowSlot);
      if (c.WindowSlot == 0) {
        EXPECT_EQ(Child->GetSlotColor(3), c.CellColor);
        EXPECT_EQ(Colors->Highlight(), c.CellColor);
      } else {
        EXPECT_EQ(Child->GetSlotColor(3), 1);
      }
      EXPECT_TRUE(doc.PixelPlane == before);
      std::string_view undo;
      EXPECT_FALSE(Child->UndoBuffer().UndoName(undo));
    }
  }
}

// `[` and `]` narrow and widen the current tool, within its control's range, and say so in the
// status bar for a moment; a tool without a width ignores them.
TEST_F(PixelHabitsTest, BracketKeysChangeTheCurrentToolsWidth) {
  struct TCase {
    TToolId Tool;
    const char* Keys;
    int (TToolForm::*Width)() const;
    int Expected;
    const char* Hint;
  };
  const TCase cases[] = {
      {kToolBrush, "]]]", &TToolForm::FreeDrawSize, 4, "Brush Width: 4"},
      {kToolBrush, "[[[[[[", &TToolForm::FreeDrawSize, 1, "Brush Width: 1"},
      {kToolBrush, "]]]]]]]]]]", &TToolForm::FreeDrawSize, 8, "Brush Width: 8"},
      {kToolSprayPaint, "]", &TToolForm::SprayPaintSize, 7, "Spray Paint Size: 7"},
      {kToolLine, "]][", &TToolForm::LineSize, 2, "Line Width: 2"},
      {kToolEllipse, "]]", &TToolForm::EllipseSize, 3, "Ellipse Width: 3"},
      {kToolPushBrush, "]", &TToolForm::PushBrushSize, 2, "Push Brush Width: 2"},
  };
  for (const TCase& c : cases) {
    Tools->SelectTool(c.Tool);
    for (const char* k = c.Keys; *k; ++k) Key(QEvent::KeyPress, 0, QString(QChar(*k)));
    EXPECT_EQ((Tools->*c.Width)(), c.Expected) << c.Hint;
    EXPECT_EQ(Main->StatusText(0), c.Hint);
  }
  // The Pen has no width: nothing changes, nothing is said.
  const TToolOptions before = Tools->Options();
  Tools->SelectTool(kToolPen);
  QStatusTipEvent clear{QString()};
  QApplication::sendEvent(Main.get(), &clear);
  Key(QEvent::KeyPress, 0, "]");
  TToolOptions after = Tools->Options();
  after.Selected = before.Selected;
  EXPECT_EQ(after, before);
  EXPECT_EQ(Main->StatusText(0), "");
  // The hint goes by itself (a limit, so a hint that stays fails instead of waiting forever).
  Tools->SelectTool(kToolBrush);
  Key(QEvent::KeyPress, 0, "[");
  ASSERT_EQ(Main->StatusText(0), "Brush Width: 7");
  QElapsedTimer waited;
  waited.start();
  while (!Main->StatusText(0).isEmpty() && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_EQ(Main->StatusText(0), "");
}

// Ctrl+W sits in the Window menu and closes the active document window (its prompt applies);
// the list of keys shows it, and both keys of Redo.
TEST_F(PixelHabitsTest, CtrlWClosesTheDocumentWindowFromTheWindowMenu) {
  TMDIChild* second = New();
  ASSERT_NE(second, Child);
  QAction* close = nullptr;
  for (QMenu* menu : Main->findChildren<QMenu*>()) {
    if (menu->title() != "&Window") continue;
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
      if (a->shortcut() == QKeySequence("Ctrl+W")) close = a;
  }
  ASSERT_NE(close, nullptr);
  Main->UpdateCommands();
  EXPECT_TRUE(close->isEnabled());
  close->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Main->Children().size(), 1);
  EXPECT_EQ(Main->ActiveChild(), Child);

  Prompts.DialogHandler = [](QDialog*) { return int(QDialog::Accepted); };
  Main->Action("actionKeyboardShortcuts")->trigger();
  ASSERT_FALSE(Prompts.DialogsRun.isEmpty());
  auto* form = qobject_cast<TShortcutsForm*>(Prompts.DialogsRun.last());
  ASSERT_NE(form, nullptr);
  QMap<QString, QString> listed;
  for (const TShortcutRow& row : form->Rows()) listed[row.Command] = row.Keys;
  EXPECT_TRUE(
      listed.value("Close").contains(QKeySequence("Ctrl+W").toString(QKeySequence::NativeText)));
  const QString redo = listed.value("Redo");
  EXPECT_TRUE(redo.contains(QKeySequence("Ctrl+Y").toString(QKeySequence::NativeText)))
      << redo.toStdString();
  EXPECT_TRUE(redo.contains(QKeySequence("Ctrl+Shift+Z").toString(QKeySequence::NativeText)))
      << redo.toStdString();

  Main->UpdateCommands();
  close->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(Main->Children().isEmpty());
  Main->UpdateCommands();
  EXPECT_FALSE(close->isEnabled());
  Child = nullptr;
}

}  // namespace
