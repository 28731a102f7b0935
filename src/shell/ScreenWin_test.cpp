// The screen window: opened from the Screen command (with a new screen as an undo step) and on
// its own for a project with a map; Stamp and Pick through the real mouse path of the grid, each
// finished operation one named undo step.
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "document/ScreenEdit.h"
#include "shell/ScreenWin.h"
#include "shell/ShellFixture_test.h"
#include "view/ScreenGrid.h"

namespace {

class ScreenWinTest : public ShellTest {
 protected:
  void Send(QEvent::Type type, TC64ScreenGrid* grid, QPoint cell, Qt::MouseButton button,
            Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at = grid->CellRect(cell.x(), cell.y()).center();
    QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(grid->viewport(), &event);
  }
  void Press(TC64ScreenGrid* g, QPoint c, Qt::MouseButton b = Qt::LeftButton,
             Qt::KeyboardModifiers m = Qt::NoModifier) {
    Send(QEvent::MouseButtonPress, g, c, b, b, m);
  }
  void Drag(TC64ScreenGrid* g, QPoint c) {
    Send(QEvent::MouseMove, g, c, Qt::NoButton, Qt::LeftButton);
  }
  void Release(TC64ScreenGrid* g, QPoint c, Qt::MouseButton b = Qt::LeftButton) {
    Send(QEvent::MouseButtonRelease, g, c, b, Qt::NoButton);
  }
  static QString UndoText(TMDIChild* child) {
    std::string_view name;
    child->UndoBuffer().UndoName(name);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
  }
};

TEST_F(ScreenWinTest, TheScreenCommandMakesANewScreenAsAStepAndOneWindowPerDocument) {
  TMDIChild* child = New();
  ASSERT_FALSE(child->Document().Screen);
  Main->UpdateCommands();
  Main->Action("actionScreen")->trigger();
  TScreenWindow* window = child->ScreenWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  ASSERT_TRUE(child->Document().Screen);
  EXPECT_EQ(*child->Document().Screen, TCharScreen(40, 25));
  EXPECT_EQ(UndoText(child), "New Screen");
  EXPECT_TRUE(window->windowTitle().startsWith("Screen - ")) << window->windowTitle().toStdString();
  Main->Action("actionScreen")->trigger();
  EXPECT_EQ(child->ScreenWindow(), window) << "one per document";
  child->Undo();
  EXPECT_FALSE(child->Document().Screen);
}

// Stamp: a drag puts the focused character in the paint color along its path, one step; a second
// press is a step of its own. Pick (right click) takes a cell's character and color back.
TEST_F(ScreenWinTest, StampAlongADragIsOneStepAndPickTakesTheCellBack) {
  TMDIChild* child = New();
  TScreenWindow* window = child->ShowScreenWindow();
  TC64ScreenGrid* grid = window->Grid();
  child->CharsetGrid()->SetCharFocus(1, 2);  // character 65 in 1x1
  child->SetSlotColor(3, 5);
  Press(grid, {0, 0});
  Drag(grid, {1, 0});
  Drag(grid, {2, 0});
  Release(grid, {2, 0});
  for (int x = 0; x < 3; ++x) EXPECT_EQ(child->Document().Screen->At(x, 0), (TScreenCell{65, 5}));
  EXPECT_EQ(child->Document().Screen->At(3, 0), TScreenCell{});
  EXPECT_EQ(UndoText(child), "Stamp");

  window->SetStampMode(TScreenWindow::smColorOnly);
  child->SetSlotColor(3, 7);
  Press(grid, {5, 5});
  Release(grid, {5, 5});
  EXPECT_EQ(child->Document().Screen->At(5, 5), (TScreenCell{32, 7}));
  child->Undo();
  EXPECT_EQ(child->Document().Screen->At(5, 5), TScreenCell{}) << "the second press alone";
  EXPECT_EQ(child->Document().Screen->At(2, 0), (TScreenCell{65, 5}));
  child->Undo();
  EXPECT_EQ(child->Document().Screen->At(1, 0), TScreenCell{}) << "the whole drag at once";

  child->Redo();
  child->CharsetGrid()->SetCharFocus(0, 0);
  child->SetSlotColor(3, 1);
  Press(grid, {1, 0}, Qt::RightButton);
  EXPECT_EQ(window->CurrentCharacter(), 65);
  EXPECT_EQ(child->Document().PaintColor, 5);

  Send(QEvent::MouseMove, grid, {1, 0}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(window->PointerPanel()->text(), "(1, 0) $41 (65) color 5");
}

// Each tool through the grid's mouse path, its result and the name of its undo step.
TEST_F(ScreenWinTest, FiguresFillTextAndSelectionEachMakeOneNamedStep) {
  TMDIChild* child = New();
  TScreenWindow* window = child->ShowScreenWindow();
  TC64ScreenGrid* grid = window->Grid();
  // Undo puts a screen of its own in place: always the document's present one.
  auto cell = [child](int x, int y) { return child->Document().Screen->At(x, y); };
  child->CharsetGrid()->SetCharFocus(1, 0);  // character 1
  child->SetSlotColor(3, 2);
  const TScreenCell ink{1, 2};

  window->SetTool(TScreenWindow::stLine);
  Press(grid, {0, 0});
  Drag(grid, {9, 3});
  Drag(grid, {4, 0});
  Release(grid, {4, 0});
  for (int x = 0; x <= 4; ++x) EXPECT_EQ(cell(x, 0), ink);
  EXPECT_EQ(cell(3, 1), TScreenCell{}) << "the figure while dragging left nothing behind";
  EXPECT_EQ(UndoText(child), "Line Cells");

  window->SetTool(TScreenWindow::stRectangle);
  Press(grid, {0, 5});
  Drag(grid, {3, 7});
  EXPECT_EQ(cell(3, 7), ink) << "shown while dragging";
  Press(grid, {3, 7}, Qt::RightButton);  // withdrawn
  Release(grid, {3, 7});
  EXPECT_EQ(cell(3, 7), TScreenCell{});
  EXPECT_EQ(UndoText(child), "Line Cells") << "a withdrawn figure is no step";

  window->SetTool(TScreenWindow::stFilledRectangle);
  Press(grid, {10, 10});
  Drag(grid, {11, 11});
  Release(grid, {11, 11});
  EXPECT_EQ(cell(11, 11), ink);
  EXPECT_EQ(UndoText(child), "Rectangle Cells");

  window->SetTool(TScreenWindow::stFill);
  child->SetSlotColor(3, 7);
  Press(grid, {10, 10});
  Release(grid, {10, 10});
  EXPECT_EQ(cell(11, 10), (TScreenCell{1, 7}));
  EXPECT_EQ(cell(12, 10), TScreenCell{}) << "only the 4-connected same cells";
  EXPECT_EQ(UndoText(child), "Fill Cells");

  window->SetTool(TScreenWindow::stText);
  Press(grid, {38, 20});
  Release(grid, {38, 20});
  for (const char* key : {"H", "i", "!"}) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
    QApplication::sendEvent(window, &press);
  }
  EXPECT_EQ(cell(38, 20).Code, 72);  // a capital: the second case
  EXPECT_EQ(cell(39, 20).Code, 9);
  EXPECT_EQ(cell(38, 21).Code, 33) << "past the right edge, the next row";
  EXPECT_EQ(UndoText(child), "Type Text");
  child->Undo();
  EXPECT_EQ(cell(38, 20), TScreenCell{}) << "the keys typed are one step";

  window->SetTool(TScreenWindow::stSelect);
  Press(grid, {0, 0});
  Drag(grid, {2, 0});
  Release(grid, {2, 0});
  EXPECT_EQ(window->Selection(), QRect(0, 0, 3, 1));
  window->CopyCells();
  Press(grid, {20, 20});
  Release(grid, {20, 20});
  window->PasteCells();
  EXPECT_EQ(cell(22, 20), ink);
  EXPECT_EQ(UndoText(child), "Paste Cells");
  window->DeleteCells();
  EXPECT_EQ(cell(20, 20), TScreenCell{});
  EXPECT_EQ(UndoText(child), "Delete Cells");
}

// A screen window opens where the last one was, in its zoom; what it changes goes back to the
// main window's record, which the preferences keep.
TEST_F(ScreenWinTest, ItOpensWithTheLastPlaceAndZoomAndKeepsTheirChanges) {
  Main->ScreenWindowPlacement() = {150, 90, 500, 300, 5, true};
  TScreenWindow* window = New()->ShowScreenWindow();
  EXPECT_EQ(window->Grid()->Zoom(), 5);
  EXPECT_TRUE(window->Grid()->Grid());
  EXPECT_EQ(window->size(), QSize(500, 300));
  EXPECT_EQ(Main->ScreenWindowPlacement().Zoom, 5) << "placing it changed nothing";
  window->Grid()->SetZoom(7);
  EXPECT_EQ(Main->ScreenWindowPlacement().Zoom, 7);
  window->resize(420, 260);
  EXPECT_EQ(Main->ScreenWindowPlacement().Width, 420);
  EXPECT_EQ(New()->ShowScreenWindow()->Grid()->Zoom(), 7) << "the next one takes it";
}

TEST_F(ScreenWinTest, AProjectWithAMapOpensItsScreenWindow) {
  const QString project = QString(GLYPHORIX_FIXTURES_DIR) + "/gyrorun_test_prototype_level_v5.ctm";
  if (!QFile::exists(project)) GTEST_SKIP() << "fixture missing";
  ASSERT_TRUE(QFile::copy(project, Path("level.ctm")));
  Main->OpenIntoNewWindow(Path("level.ctm"), {TOpenRequest::okCharPad});
  TMDIChild* child = Main->ActiveChild();
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->ScreenWindow(), nullptr);
  EXPECT_TRUE(child->ScreenWindow()->isVisible());
  EXPECT_EQ(child->Document().Screen->Width(), 40);
}

}  // namespace
