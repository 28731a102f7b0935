// The screen window's Stamp Tile through the grid's real mouse path, with the tiles made and
// chosen in the Tiles window: a drag stamps the current tile on the tile grid as one named undo
// step, and Pick (right click) chooses the tile a block shows.
#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "shell/ScreenWin.h"
#include "shell/ShellFixture_test.h"
#include "shell/palettes/TileForm.h"
#include "view/CharsetGrid.h"
#include "view/ScreenGrid.h"

namespace {

class ScreenTilesTest : public ShellTest {
 protected:
  void Send(QEvent::Type type, QPoint cell, Qt::MouseButton button, Qt::MouseButtons buttons) {
    TC64ScreenGrid* grid = Window->Grid();
    const QPointF at = grid->CellRect(cell.x(), cell.y()).center();
    QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &event);
  }
  void Click(QPoint cell, Qt::MouseButton b = Qt::LeftButton) {
    Send(QEvent::MouseButtonPress, cell, b, b);
    Send(QEvent::MouseButtonRelease, cell, b, Qt::NoButton);
  }
  QString UndoText() const {
    std::string_view name;
    Child->UndoBuffer().UndoName(name);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
  }
  // A tile made in the Tiles window from the block of characters at (left, top).
  void MakeTile(int left, int top) {
    Child->CharsetGrid()->SetSelection(left, top, left + 1, top + 1);
    Main->EnsureTileForm().findChild<QPushButton*>("btnFromSelection")->click();
  }
  TScreenCell Cell(int x, int y) const { return Child->Document().Screen->At(x, y); }
  // The 2 x 2 block with its top-left at (x, y) shows these four characters.
  void ExpectBlock(int x, int y, std::array<int, 4> codes, const char* what) const {
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Cell(x + i % 2, y + i / 2).Code, codes[size_t(i)])
          << what << ": cell " << x + i % 2 << "," << y + i / 2;
  }

  TMDIChild* Child = nullptr;
  TScreenWindow* Window = nullptr;
};

TEST_F(ScreenTilesTest, ADragStampsTheChosenTileOnTheGridAsOneStepAndPickChoosesATile) {
  Child = New();
  Child->Document().ColorRAM[CellIndex(10, 4)] = 7;  // character 138's own color
  MakeTile(2, 0);                                    // tile 0: 2, 3, 34, 35
  MakeTile(10, 4);  // tile 1: 138, 139, 170, 171, now the current one
  ASSERT_EQ(Main->EnsureTileForm().CurrentTile(), 1);
  Window = Child->ShowScreenWindow();
  Window->findChild<QAction*>("screenToolStampTile")->trigger();
  ASSERT_EQ(Window->Tool(), TScreenWindow::stStampTile);

  // Pressed in the block's lower right: the tile goes to the block's top-left.
  Send(QEvent::MouseButtonPress, {3, 1}, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, {4, 1}, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseMove, {5, 0}, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, {5, 0}, Qt::LeftButton, Qt::NoButton);
  ExpectBlock(2, 0, {138, 139, 170, 171}, "pressed");
  ExpectBlock(4, 0, {138, 139, 170, 171}, "dragged over");
  EXPECT_EQ(Cell(2, 0).Color, 7) << "the character's own color";
  EXPECT_EQ(Cell(1, 0), TScreenCell{});
  EXPECT_EQ(Cell(6, 1), TScreenCell{});
  EXPECT_EQ(UndoText(), "Stamp Tile");

  Main->EnsureTileForm().SetCurrentTile(0);
  Click({0, 3});
  ExpectBlock(0, 2, {2, 3, 34, 35}, "the tile chosen in the Tiles window");

  Child->Undo();
  EXPECT_EQ(Cell(0, 2), TScreenCell{}) << "the second press alone";
  ExpectBlock(4, 0, {138, 139, 170, 171}, "kept by the first undo");
  Child->Undo();
  EXPECT_EQ(*Child->Document().Screen, TCharScreen(40, 25)) << "the whole drag at once";
  Child->Redo();
  ExpectBlock(2, 0, {138, 139, 170, 171}, "redone");

  // Pick: the tile of the block under the pointer becomes the current one, in both windows.
  Click({5, 1}, Qt::RightButton);
  EXPECT_EQ(Main->EnsureTileForm().CurrentTile(), 1);
  EXPECT_EQ(Window->CurrentTile(), 1);
  Click({20, 20}, Qt::RightButton);  // spaces: no tile, the choice stays
  EXPECT_EQ(Main->EnsureTileForm().CurrentTile(), 1);
  Click({8, 9});
  ExpectBlock(8, 8, {138, 139, 170, 171}, "stamped with the picked tile");
  EXPECT_EQ(UndoText(), "Stamp Tile");
}

TEST_F(ScreenTilesTest, WithoutTilesStampTileLeavesTheScreenAndTheHistoryAlone) {
  Child = New();
  Window = Child->ShowScreenWindow();
  Window->SetTool(TScreenWindow::stStampTile);
  EXPECT_EQ(Window->CurrentTile(), -1);
  Click({3, 3});
  Click({3, 3}, Qt::RightButton);
  EXPECT_EQ(*Child->Document().Screen, TCharScreen(40, 25));
  EXPECT_EQ(UndoText(), "New Screen");
}

// Tile Grid lays the grid from the selection's top-left: Stamp Tile and Pick then go by its
// blocks, and the grid itself is a step of the history like any edit of the screen.
TEST_F(ScreenTilesTest, TileGridFromTheSelectionIsWhereStampTileAndPickGo) {
  Child = New();
  MakeTile(2, 0);   // tile 0: 2, 3, 34, 35
  MakeTile(10, 4);  // tile 1: 138, 139, 170, 171, the current one
  Window = Child->ShowScreenWindow();
  Window->SetTool(TScreenWindow::stSelect);
  Send(QEvent::MouseButtonPress, {3, 1}, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, {4, 2}, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, {4, 2}, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(Window->Selection(), QRect(3, 1, 2, 2));
  Window->findChild<QAction*>("screenTileGrid")->trigger();
  EXPECT_EQ(Child->Document().Screen->TileGrid, (TTileGrid{2, 2, 1, 1}));
  EXPECT_EQ(UndoText(), "Tile Grid");
  EXPECT_TRUE(Child->Document().Modified());

  Window->SetTool(TScreenWindow::stStampTile);
  Click({4, 4});
  ExpectBlock(3, 3, {138, 139, 170, 171}, "on the grid from 1, 1");
  Send(QEvent::MouseMove, {3, 4}, Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(Window->PointerPanel()->text().endsWith(", tile 1"))
      << Window->PointerPanel()->text().toStdString();
  Send(QEvent::MouseMove, {5, 4}, Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(Window->PointerPanel()->text().endsWith(", no tile"))
      << Window->PointerPanel()->text().toStdString();
  Click({0, 0});  // the block from -1, -1: only its bottom-right cell is on the screen
  EXPECT_EQ(Cell(0, 0).Code, 171);
  EXPECT_EQ(Cell(1, 0), TScreenCell{});
  Main->EnsureTileForm().SetCurrentTile(0);
  Click({3, 4}, Qt::RightButton);
  EXPECT_EQ(Main->EnsureTileForm().CurrentTile(), 1) << "picked from the block at 3, 3";

  Child->Undo();
  Child->Undo();
  TCharScreen gridOnly(40, 25);
  gridOnly.TileGrid = TTileGrid{2, 2, 1, 1};
  EXPECT_EQ(*Child->Document().Screen, gridOnly) << "both stamps undone, the grid kept";
  Child->Undo();
  EXPECT_FALSE(Child->Document().Screen->TileGrid) << "the grid undone";
  Child->Redo();
  EXPECT_EQ(Child->Document().Screen->TileGrid, (TTileGrid{2, 2, 1, 1}));

  Window->findChild<QAction*>("screenNoTileGrid")->trigger();
  EXPECT_FALSE(Child->Document().Screen->TileGrid);
  EXPECT_EQ(UndoText(), "Tile Grid");
  Click({4, 4});
  ExpectBlock(4, 4, {138, 139, 170, 171}, "without the grid, on blocks from the top-left");
  Send(QEvent::MouseMove, {4, 4}, Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(Window->PointerPanel()->text().contains("tile"))
      << "a map of characters names no tile: " << Window->PointerPanel()->text().toStdString();
}

}  // namespace
