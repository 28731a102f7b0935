// The screen window: opened from the Screen command (with a new screen as an undo step) and on
// its own for a project with a map; Stamp and Pick through the real mouse path of the grid, each
// finished operation one named undo step.
#include <QAction>
#include <QComboBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "clipboard/ScreenCellsClipBoard.h"
#include "clipboard/qt/GlyphorixClipboard.h"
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

  window->findChild<QComboBox*>("cboStampMode")->setCurrentIndex(2);  // "Color Only"
  EXPECT_EQ(window->StampMode(), TScreenWindow::smColorOnly);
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

// Ctrl+V: the copied block follows the pointer, shown where a click would put it and gone again
// when it moves on; Esc and a right click withdraw it without a step, a left click places it as
// one "Paste Cells" step.
TEST_F(ScreenWinTest, PastePlacementFollowsThePointerAndIsPreviewed) {
  TMDIChild* child = New();
  TScreenWindow* window = child->ShowScreenWindow();
  TC64ScreenGrid* grid = window->Grid();
  auto cell = [child](int x, int y) { return child->Document().Screen->At(x, y); };
  const TScreenCell a{1, 2}, b{2, 3};
  child->Document().Screen->At(0, 0) = a;
  child->Document().Screen->At(1, 0) = b;
  const TCharScreen start = *child->Document().Screen;
  window->SetTool(TScreenWindow::stSelect);
  Press(grid, {0, 0});
  Drag(grid, {1, 0});
  Release(grid, {1, 0});
  window->CopyCells();
  auto ctrlV = [window] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "v");
    QApplication::sendEvent(window, &key);
  };
  auto hover = [&](QPoint c) { Send(QEvent::MouseMove, grid, c, Qt::NoButton, Qt::NoButton); };
  const QString stepBefore = UndoText(child);

  ctrlV();
  EXPECT_TRUE(window->PastePlacing());
  hover({10, 5});
  EXPECT_EQ(cell(10, 5), a) << "previewed at the pointer";
  EXPECT_EQ(cell(11, 5), b);
  hover({20, 8});
  EXPECT_EQ(cell(10, 5), TScreenCell{}) << "the preview follows, leaving nothing behind";
  EXPECT_EQ(cell(21, 8), b);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window, &esc);
  EXPECT_FALSE(window->PastePlacing());
  EXPECT_EQ(*child->Document().Screen, start) << "Esc withdraws it";

  ctrlV();
  hover({3, 3});
  Press(grid, {3, 3}, Qt::RightButton);
  Release(grid, {3, 3}, Qt::RightButton);
  EXPECT_EQ(*child->Document().Screen, start) << "a right click withdraws it";
  EXPECT_EQ(UndoText(child), stepBefore) << "a withdrawn placement is no step";
  EXPECT_EQ(child->CharsetGrid()->FocusColumn(), 0) << "and picks nothing";

  ctrlV();
  hover({30, 20});
  Press(grid, {38, 24});
  Release(grid, {38, 24});
  EXPECT_FALSE(window->PastePlacing());
  EXPECT_EQ(cell(38, 24), a) << "placed where clicked";
  EXPECT_EQ(cell(39, 24), b);
  EXPECT_EQ(cell(30, 20), TScreenCell{});
  EXPECT_EQ(window->Selection(), QRect(38, 24, 2, 1)) << "the pasted block is selected";
  EXPECT_EQ(UndoText(child), "Paste Cells");
  child->Undo();
  EXPECT_EQ(*child->Document().Screen, start);
}

// Flip of the selection (the toolbar's commands) and a Select drag that begins inside the
// selection moving the block: each one named step, the move shown while dragging and withdrawn
// by a right click.
TEST_F(ScreenWinTest, FlipAndMoveOfTheSelectedBlockAreNamedSteps) {
  TMDIChild* child = New();
  TScreenWindow* window = child->ShowScreenWindow();
  TC64ScreenGrid* grid = window->Grid();
  auto cell = [child](int x, int y) { return child->Document().Screen->At(x, y); };
  const TScreenCell a{1, 2}, b{2, 3}, c{3, 4};
  child->Document().Screen->At(2, 2) = a;
  child->Document().Screen->At(3, 2) = b;
  child->Document().Screen->At(2, 3) = c;
  window->SetTool(TScreenWindow::stSelect);
  Press(grid, {2, 2});
  Drag(grid, {3, 3});
  Release(grid, {3, 3});
  ASSERT_EQ(window->Selection(), QRect(2, 2, 2, 2));

  window->findChild<QAction*>("screenFlipHorizontal")->trigger();
  EXPECT_EQ(cell(3, 2), a);
  EXPECT_EQ(cell(2, 2), b);
  EXPECT_EQ(cell(3, 3), c);
  EXPECT_EQ(UndoText(child), "Flip Cells");
  window->findChild<QAction*>("screenFlipVertical")->trigger();
  EXPECT_EQ(cell(3, 3), a);
  EXPECT_EQ(cell(3, 2), c);
  EXPECT_EQ(UndoText(child), "Flip Cells");
  child->Undo();
  child->Undo();
  EXPECT_EQ(cell(2, 2), a) << "each flip its own step";
  const TCharScreen start = *child->Document().Screen;

  Press(grid, {3, 3});  // inside the selection
  Drag(grid, {9, 4});
  EXPECT_EQ(cell(8, 3), a) << "shown while dragging";
  EXPECT_EQ(cell(2, 2), TScreenCell{});
  Press(grid, {9, 4}, Qt::RightButton);
  Release(grid, {9, 4});
  EXPECT_EQ(*child->Document().Screen, start) << "withdrawn";
  EXPECT_EQ(window->Selection(), QRect(2, 2, 2, 2));

  Press(grid, {2, 2});
  Drag(grid, {5, 0});
  Drag(grid, {4, 1});
  Release(grid, {4, 1});
  EXPECT_EQ(cell(4, 1), a);
  EXPECT_EQ(cell(5, 1), b);
  EXPECT_EQ(cell(4, 2), c);
  EXPECT_EQ(cell(2, 2), TScreenCell{}) << "the cells left become the default cell";
  EXPECT_EQ(cell(5, 0), TScreenCell{}) << "the drag's way left nothing behind";
  EXPECT_EQ(window->Selection(), QRect(4, 1, 2, 2)) << "the selection goes with the block";
  EXPECT_EQ(UndoText(child), "Move Cells");
  child->Undo();
  EXPECT_EQ(*child->Document().Screen, start);
}

// Copy puts the block on the system clipboard under the cells format; Paste takes what the
// system clipboard holds now, so a block another Glyphorix put there (here: written by a
// clipboard object of its own) is what lands, not the one copied last in this program.
TEST_F(ScreenWinTest, CellsGoThroughTheSystemClipboard) {
  TMDIChild* child = New();
  TScreenWindow* window = child->ShowScreenWindow();
  TC64ScreenGrid* grid = window->Grid();
  child->Document().Screen->At(0, 0) = {1, 2};
  window->SetTool(TScreenWindow::stSelect);
  Press(grid, {0, 0});
  Release(grid, {0, 0});
  window->CopyCells();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(kGlyphorixCellsMimeType));
  EXPECT_FALSE(data->hasFormat(kGlyphorixMimeType)) << "no character data for a charset paste";

  TCharsetDocument other;
  other.Screen = std::make_unique<TCharScreen>(2, 1);
  other.Screen->At(0, 0) = {7, 8};
  other.Screen->At(1, 0) = {9, 10};
  TScreenCellsClipBoard elsewhere;
  ASSERT_TRUE(elsewhere.CopyFrom(other, {0, 0, 1, 0}));
  TGlyphorixClipboard(nullptr, kCellsFormat).WriteContent(elsewhere);

  QKeyEvent key(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "v");
  QApplication::sendEvent(window, &key);
  Press(grid, {5, 5});
  Release(grid, {5, 5});
  EXPECT_EQ(child->Document().Screen->At(5, 5), (TScreenCell{7, 8}));
  EXPECT_EQ(child->Document().Screen->At(6, 5), (TScreenCell{9, 10}));
  EXPECT_EQ(UndoText(child), "Paste Cells");
}

// Stamp with a block of characters selected in the charset window puts the whole block, arranged
// as the view mode shows it, its top-left character at the cell; clipped at the screen's edge.
TEST_F(ScreenWinTest, StampPutsTheSelectedBlockOfCharactersInTheViewModesArrangement) {
  TMDIChild* child = New();
  TScreenWindow* window = child->ShowScreenWindow();
  TC64ScreenGrid* grid = window->Grid();
  auto cell = [child](int x, int y) { return child->Document().Screen->At(x, y); };
  child->SetSlotColor(3, 5);
  for (TCharsetViewMode mode : {csvm1x1, csvm2x2}) {
    child->SetViewMode(mode);
    child->CharsetGrid()->SetSelection(1, 2, 2, 3);
    ASSERT_TRUE(child->CharsetGrid()->SelectionActive());
    Press(grid, {5, 5});
    Release(grid, {5, 5});
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        EXPECT_EQ(cell(5 + dx, 5 + dy), (TScreenCell{uint8_t(CharacterAtCell(mode, 1 + dx, 2 + dy)), 5}))
            << int(mode) << " " << dx << "," << dy;
    EXPECT_EQ(UndoText(child), "Stamp");
    child->Undo();
    EXPECT_EQ(cell(6, 6), TScreenCell{}) << "the block is one step";
  }
  EXPECT_NE(CharacterAtCell(csvm2x2, 2, 2), CharacterAtCell(csvm1x1, 2, 2)) << "the modes differ";
  Press(grid, {39, 24});
  Release(grid, {39, 24});
  EXPECT_EQ(cell(39, 24).Code, CharacterAtCell(csvm2x2, 1, 2)) << "clipped at the edge";
}

// Ctrl+Z during a paste placement withdraws it, then undoes the last step: moving the pointer
// afterwards brings neither the preview nor the screen from before the undo back.
TEST_F(ScreenWinTest, UndoDuringAPastePlacementWithdrawsItFirst) {
  TMDIChild* child = New();
  TScreenWindow* window = child->ShowScreenWindow();
  TC64ScreenGrid* grid = window->Grid();
  window->SetTool(TScreenWindow::stStamp);
  child->CharsetGrid()->SetCharFocus(1, 0);
  Press(grid, {0, 0});
  Release(grid, {0, 0});
  window->SetTool(TScreenWindow::stSelect);
  Press(grid, {0, 0});
  Release(grid, {0, 0});
  window->CopyCells();
  QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "v");
  QApplication::sendEvent(window, &ctrlV);
  Send(QEvent::MouseMove, grid, {4, 4}, Qt::NoButton, Qt::NoButton);
  QKeyEvent ctrlZ(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, "z");
  QApplication::sendEvent(window, &ctrlZ);
  Send(QEvent::MouseMove, grid, {6, 6}, Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(window->PastePlacing());
  EXPECT_EQ(*child->Document().Screen, TCharScreen(40, 25)) << "the stamp undone, no preview";
}

// A second press while a figure is shown (its release lost, as when another window took the
// mouse) withdraws that figure first: the new one's undo step begins from the screen as it was.
TEST_F(ScreenWinTest, APressDuringAShownFigureStartsAgainFromTheScreenBeforeIt) {
  TMDIChild* child = New();
  TScreenWindow* window = child->ShowScreenWindow();
  TC64ScreenGrid* grid = window->Grid();
  child->CharsetGrid()->SetCharFocus(1, 0);
  window->SetTool(TScreenWindow::stFilledRectangle);
  Press(grid, {0, 0});
  Drag(grid, {5, 5});
  Press(grid, {10, 10});
  Drag(grid, {11, 11});
  Release(grid, {11, 11});
  EXPECT_EQ(child->Document().Screen->At(5, 5), TScreenCell{}) << "the first figure withdrawn";
  EXPECT_EQ(child->Document().Screen->At(11, 11).Code, 1);
  child->Undo();
  EXPECT_EQ(*child->Document().Screen, TCharScreen(40, 25));
}

// While a button is held over the screen the stroke or figure works on the screen of its press:
// Undo and Redo wait for the release, from the charset window or by Ctrl+Z in the screen window
// (which withdraws a figure first, as Undo does everywhere), as in the charset window.
TEST_F(ScreenWinTest, UndoAndRedoWaitForTheButtonHeldOverTheScreen) {
  for (TScreenWindow::TTool tool : {TScreenWindow::stPen, TScreenWindow::stRectangle}) {
    SCOPED_TRACE(int(tool));
    TMDIChild* child = New();
    TScreenWindow* window = child->ShowScreenWindow();  // the step "New Screen"
    TC64ScreenGrid* grid = window->Grid();
    child->CharsetGrid()->SetCharFocus(1, 0);
    window->SetTool(tool);
    Press(grid, {0, 0});
    Drag(grid, {3, 0});
    const int current = child->UndoBuffer().Current();
    child->Undo();
    child->Redo();
    EXPECT_EQ(child->UndoBuffer().Current(), current);
    ASSERT_TRUE(child->Document().Screen) << "the screen the drag paints on is still there";
    if (tool == TScreenWindow::stPen) {
      QKeyEvent ctrlZ(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, "z");
      QApplication::sendEvent(window, &ctrlZ);
      EXPECT_EQ(child->UndoBuffer().Current(), current);
    }
    Drag(grid, {4, 1});
    Release(grid, {4, 1});
    EXPECT_EQ(UndoText(child), tool == TScreenWindow::stPen ? "Pen" : "Rectangle Cells");
    child->Undo();
    EXPECT_EQ(UndoText(child), "New Screen");
  }
}

}  // namespace
