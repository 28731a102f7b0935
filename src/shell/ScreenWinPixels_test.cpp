// The screen window's pixel tools through the grid's real mouse path: a pixel painted in a cell
// lands in the character it shows, which the charset window and every other cell showing it
// follow; each press is one undo step holding the pixels and the cells' colors.
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "editing/ScreenSurface.h"
#include "shell/ScreenWin.h"
#include "shell/ShellFixture_test.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/ToolForm.h"
#include "view/PictureRenderer.h"
#include "view/ScreenGrid.h"

namespace {

class ScreenWinPixelsTest : public ShellTest {
 protected:
  // A document window with a screen of w x h cells showing code(col, row) in color 14, its
  // screen window open with `tool`, and the Colors window's slot `windowSlot`.
  template <class TCode>
  TMDIChild* Open(int w, int h, TCode code, TScreenWindow::TTool tool, int windowSlot) {
    TMDIChild* child = New();
    auto& screen = child->Document().Screen;
    screen = std::make_unique<TCharScreen>(w, h);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) screen->At(col, row).Code = uint8_t(code(col, row));
    Window = child->ShowScreenWindow();
    Grid = Window->Grid();
    Window->SetTool(tool);
    Main->EnsureColorForm().SelectSlot(windowSlot);
    return child;
  }
  // The viewport point in the middle of screen pixel p.
  QPointF At(QPoint p) const {
    const int z = Grid->Zoom();
    return QPointF(Grid->CellRect(0, 0).topLeft() + p * z + QPoint(z / 2, z / 2));
  }
  void Send(QEvent::Type type, QPoint pixel, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at = At(pixel);
    QMouseEvent event(type, at, Grid->viewport()->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(Grid->viewport(), &event);
  }
  void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Send(QEvent::MouseButtonPress, p, b, b);
  }
  void Drag(QPoint p, Qt::MouseButtons held = Qt::LeftButton) {
    Send(QEvent::MouseMove, p, Qt::NoButton, held);
  }
  void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Send(QEvent::MouseButtonRelease, p, b, Qt::NoButton);
  }
  void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Press(p, b);
    Release(p, b);
  }
  static uint8_t Row(TMDIChild* child, int character, int row) {
    return child->Document().PackCharset()[size_t(character * 8 + row)];
  }
  static QString UndoText(TMDIChild* child) {
    std::string_view name;
    child->UndoBuffer().UndoName(name);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
  }
  static int Steps(TMDIChild* child) { return child->UndoBuffer().Current(); }

  TScreenWindow* Window = nullptr;
  TC64ScreenGrid* Grid = nullptr;
};

// Window slot 0 is the cell's own color (slot 3), 2 is $D022 (slot 1), 3 is $D023 (slot 2).
constexpr int kInkSlot = 0, kD023Slot = 3;

TEST_F(ScreenWinPixelsTest, PenStrokeChangesTheCharacterInEveryViewAndUndoesAsOneStep) {
  // Character 1 in cells (3, 0) and (10, 5), spaces elsewhere.
  TMDIChild* child = Open(
      40, 25,
      [](int col, int row) { return (col == 3 && row == 0) || (col == 10 && row == 5) ? 1 : 32; },
      TScreenWindow::stPen, kInkSlot);
  const int stepsBefore = Steps(child);
  // Character 1 at display pixel (10, 1) of the charset window: its picture there now.
  const TC64CharsetGrid* charset = child->CharsetGrid();
  const QPoint shown = charset->PixelRectToScreenRect(QRect(10, 1, 1, 1)).center();
  const TColor before = charset->Renderer().ColorAt(shown.x(), shown.y());

  Press({26, 1});
  Drag({28, 1});
  Drag({29, 1});
  Release({29, 1});
  EXPECT_EQ(Row(child, 1, 1), 0x3C);
  EXPECT_NE(charset->Renderer().ColorAt(shown.x(), shown.y()), before);
  // The screen repainted the two cells showing character 1 and nothing else.
  EXPECT_EQ(Grid->LastRepaint(), QRegion(Grid->CellRect(3, 0)) + Grid->CellRect(10, 5));
  EXPECT_EQ(UndoText(child), "Pen");
  EXPECT_EQ(Steps(child), stepsBefore + 1);

  // The right button erases, as in the charset window, in a step of its own.
  Click({27, 1}, Qt::RightButton);
  EXPECT_EQ(Row(child, 1, 1), 0x2C);
  EXPECT_EQ(Steps(child), stepsBefore + 2);
  child->Undo();
  child->Undo();
  EXPECT_EQ(Row(child, 1, 1), 0);
  EXPECT_EQ(charset->Renderer().ColorAt(shown.x(), shown.y()), before);
}

// On a multicolor screen each cell's own color decides its kind (color 9: pairs, 14 & 7 = 6
// without bit 3: hi-res), whether or not the charset window shows the rule.
TEST_F(ScreenWinPixelsTest, EachCellsColorDecidesPixelsOrPairs) {
  TMDIChild* child = Open(
      2, 1, [](int col, int) { return 2 + col; }, TScreenWindow::stPen, kD023Slot);
  child->SetMulticolor(true);
  Main->EnsureColorForm().SelectSlot(kD023Slot);  // a hi-res set has no $D023 to choose
  child->Document().Screen->At(0, 0).Color = 9;
  child->Document().Screen->At(1, 0).Color = 6;
  Click({3, 0});   // character 2, the pair of columns 2 and 3: %10
  Click({11, 0});  // character 3, column 3 alone
  EXPECT_EQ(Row(child, 2, 0), 0x20);
  EXPECT_EQ(Row(child, 3, 0), 0x10);
}

// The character color source with Override Color: the screen cell takes the paint color (not the
// charset's color RAM), in the same step as the pixels.
TEST_F(ScreenWinPixelsTest, TheCellColorSourceWritesTheScreenCellsColorInTheSameStep) {
  TMDIChild* child = Open(
      8, 4, [](int, int) { return 65; }, TScreenWindow::stPen, kInkSlot);
  child->SetOverrideColor(true);
  child->SetSlotColor(3, 5);
  const TColorRAM ram = child->Document().ColorRAM;
  const TCharScreen before = *child->Document().Screen;
  Click({4 * 8 + 1, 2 * 8 + 1});
  const TCharScreen& screen = *child->Document().Screen;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 8; ++col)
      EXPECT_EQ(int(screen.At(col, row).Color), col == 4 && row == 2 ? 5 : 14) << col << "," << row;
  EXPECT_EQ(child->Document().ColorRAM, ram);
  EXPECT_EQ(Row(child, 65, 1), 0x40);
  child->Undo();
  EXPECT_EQ(*child->Document().Screen, before);
  EXPECT_EQ(Row(child, 65, 1), 0);
}

// 48 x 3 cells, each its own character: 384 pixels across, wider than the charset's display.
TEST_F(ScreenWinPixelsTest, FloodFillSpreadsAcrossAScreenWiderThanTheDisplay) {
  TMDIChild* child = Open(
      48, 3, [](int col, int row) { return 48 * row + col; }, TScreenWindow::stFloodFill, kInkSlot);
  Click({0, 0});
  for (int c : {0, 47, 100, 143}) EXPECT_EQ(Row(child, c, 4), 0xFF) << c;
  EXPECT_EQ(Row(child, 144, 4), 0) << "no cell shows it";
  EXPECT_EQ(UndoText(child), "Flood Fill");
  child->Undo();
  EXPECT_EQ(child->Document().PackCharset(), TCharsetBytes{});
}

// A box drawn with the cell color: the rubber band puts back the colors of the cells it left,
// the release makes one step, and a right click during another drag withdraws it.
TEST_F(ScreenWinPixelsTest, BoxRubberBandKeepsTheScreenColorsAndIsOneStep) {
  TMDIChild* child = Open(
      6, 6, [](int col, int row) { return 6 * row + col; }, TScreenWindow::stFilledBox, kInkSlot);
  child->SetOverrideColor(true);
  child->SetSlotColor(3, 2);
  const TCharScreen before = *child->Document().Screen;
  const int stepsBefore = Steps(child);
  Press({0, 0});
  Drag({47, 47});
  Drag({9, 9});
  Release({9, 9});
  const TCharScreen& screen = *child->Document().Screen;
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 6; ++col)
      EXPECT_EQ(int(screen.At(col, row).Color), col < 2 && row < 2 ? 2 : 14) << col << "," << row;
  EXPECT_EQ(Row(child, 7, 1), 0xC0);  // cell (1, 1): columns 0 and 1 of the box's last pixels
  EXPECT_EQ(Row(child, 14, 1), 0);
  EXPECT_EQ(UndoText(child), "Filled Box");
  EXPECT_EQ(Steps(child), stepsBefore + 1);

  child->Undo();
  EXPECT_EQ(*child->Document().Screen, before);
  EXPECT_EQ(child->Document().PackCharset(), TCharsetBytes{});

  Press({0, 0});
  Drag({30, 30});
  Send(QEvent::MouseButtonPress, {30, 30}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(*child->Document().Screen, before);
  EXPECT_EQ(child->Document().PackCharset(), TCharsetBytes{});
  EXPECT_EQ(Steps(child), stepsBefore);
  Release({30, 30});
  EXPECT_EQ(child->Document().PackCharset(), TCharsetBytes{}) << "the release draws nothing";

  // Esc withdraws a figure being dragged too.
  Press({0, 0});
  Drag({20, 20});
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Window, &esc);
  EXPECT_EQ(*child->Document().Screen, before);
  EXPECT_EQ(child->Document().PackCharset(), TCharsetBytes{});
}

// A polygon in the screen: clicks accept edges, the rubber band follows the pointer with no
// button held and takes back the cell colors it changed, a double click closes it, and the
// whole figure is one step.
TEST_F(ScreenWinPixelsTest, PolygonAcceptsEdgesFollowsThePointerAndClosesAsOneStep) {
  TMDIChild* child = Open(
      6, 6, [](int col, int row) { return 6 * row + col; }, TScreenWindow::stPolygon, kInkSlot);
  child->SetOverrideColor(true);
  child->SetSlotColor(3, 2);
  const TCharScreen before = *child->Document().Screen;
  const int stepsBefore = Steps(child);
  auto bit = [child](int x, int y) { return TScreenSurface(child->Document()).Bit(x, y); };
  auto color = [child](int col, int row) {
    return int(child->Document().Screen->At(col, row).Color);
  };
  Click({2, 2});
  Drag({2, 40}, Qt::NoButton);  // the rubber band, down the first column of cells
  EXPECT_EQ(bit(2, 20), 1);
  EXPECT_EQ(color(0, 2), 2);
  Click({40, 40});  // the rubber band goes, the edge to here stays
  EXPECT_EQ(bit(2, 20), 0);
  EXPECT_EQ(color(0, 2), 14);
  EXPECT_EQ(bit(20, 20), 1);
  EXPECT_EQ(Steps(child), stepsBefore) << "nothing is a step before the polygon ends";
  Click({40, 2});
  Send(QEvent::MouseButtonDblClick, {40, 2}, Qt::LeftButton, Qt::LeftButton);
  Release({40, 2});
  EXPECT_EQ(bit(20, 20), 1);  // the edges accepted before
  EXPECT_EQ(bit(40, 20), 1);
  EXPECT_EQ(bit(20, 2), 1);  // the closing edge
  EXPECT_EQ(bit(2, 20), 0);
  EXPECT_EQ(color(2, 2), 2);
  EXPECT_EQ(color(5, 3), 2);
  EXPECT_EQ(color(0, 2), 14);
  EXPECT_EQ(UndoText(child), "Polygon");
  EXPECT_EQ(Steps(child), stepsBefore + 1);
  child->Undo();
  EXPECT_EQ(*child->Document().Screen, before);
  EXPECT_EQ(child->Document().PackCharset(), TCharsetBytes{});

  // A right click withdraws a polygon being drawn.
  Click({2, 2});
  Click({30, 30});
  Click({30, 2}, Qt::RightButton);
  EXPECT_EQ(*child->Document().Screen, before);
  EXPECT_EQ(child->Document().PackCharset(), TCharsetBytes{});
  EXPECT_EQ(Steps(child), stepsBefore);
  // And so does Esc.
  Click({2, 2});
  Click({30, 30});
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Window, &esc);
  EXPECT_EQ(*child->Document().Screen, before);
  EXPECT_EQ(child->Document().PackCharset(), TCharsetBytes{});
  EXPECT_EQ(Steps(child), stepsBefore);
}

// The drag goes on after a second button went down and up again: the stroke's button is held.
TEST_F(ScreenWinPixelsTest, AStrokeGoesOnWhileItsButtonIsHeld) {
  TMDIChild* child = Open(
      4, 1, [](int, int) { return 1; }, TScreenWindow::stPen, kInkSlot);
  Press({0, 0});
  Send(QEvent::MouseButtonPress, {1, 0}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
  Send(QEvent::MouseButtonRelease, {1, 0}, Qt::RightButton, Qt::LeftButton);
  Drag({5, 0});
  Release({5, 0});
  EXPECT_EQ(Row(child, 1, 0), 0xFC);
}

// Alt+click with a pixel tool picks the color source a pixel shows: a set pixel of a hi-res set
// is the cell's own color, which becomes the paint color; a clear one the background.
TEST_F(ScreenWinPixelsTest, AltClickPicksTheScreenCellsColor) {
  TMDIChild* child = Open(
      2, 1, [](int, int) { return 1; }, TScreenWindow::stPen, kD023Slot);
  child->Document().Screen->At(1, 0).Color = 5;
  child->Document().SetBit(8 + 4, 0, 1);  // character 1, column 4 of row 0
  const int stepsBefore = Steps(child);
  Send(QEvent::MouseButtonPress, {12, 0}, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
  Release({12, 0});
  EXPECT_EQ(child->Document().PaintColor, 5);
  EXPECT_EQ(Main->EnsureColorForm().CurrentColorSlot(), 3);
  Send(QEvent::MouseButtonPress, {13, 0}, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
  Release({13, 0});
  EXPECT_EQ(Main->EnsureColorForm().CurrentColorSlot(), 0);
  EXPECT_EQ(Steps(child), stepsBefore) << "picking changes nothing";
}

// A drag at the viewport's edge scrolls the screen a cell per move, as in the charset window; a
// move inside, or one without a button held, scrolls nothing.
TEST_F(ScreenWinPixelsTest, ADragAtTheEdgeScrollsACellPerMove) {
  Open(
      300, 200, [](int, int) { return 1; }, TScreenWindow::stPen, kInkSlot);
  QScrollBar* across = Grid->horizontalScrollBar();
  QScrollBar* down = Grid->verticalScrollBar();
  ASSERT_GT(across->maximum(), 0);
  ASSERT_GT(down->maximum(), 0);
  const QSize view = Grid->viewport()->size();
  const int cell = Grid->CellPixels();
  auto move = [this](QPoint viewportPos, Qt::MouseButtons held = Qt::LeftButton) {
    QMouseEvent event(QEvent::MouseMove, QPointF(viewportPos),
                      Grid->viewport()->mapToGlobal(QPointF(viewportPos)), Qt::NoButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(Grid->viewport(), &event);
  };
  Press({4, 4});
  move({view.width() / 2, 20});
  EXPECT_EQ(across->value(), 0);
  move({view.width() - 1, 20});
  EXPECT_EQ(across->value(), cell);
  move({view.width() + 30, view.height() + 30});
  EXPECT_EQ(across->value(), 2 * cell);
  EXPECT_EQ(down->value(), cell);
  move({0, 0});
  EXPECT_EQ(across->value(), cell);
  EXPECT_EQ(down->value(), 0);
  Release({4, 4});
  move({view.width() - 1, view.height() - 1}, Qt::NoButton);
  EXPECT_EQ(across->value(), cell);
  EXPECT_EQ(down->value(), 0);
}

// Choosing a pixel tool, by its button or in code, turns the Tools window to its page (where its
// width and style are set); a cell tool leaves the Tools window as it was.
TEST_F(ScreenWinPixelsTest, APixelToolTurnsTheToolsWindowToItsPage) {
  Open(
      4, 4, [](int, int) { return 1; }, TScreenWindow::stStamp, kInkSlot);
  TToolForm& tools = Main->EnsureToolForm();
  tools.SelectTool(kToolArrow);
  Window->findChild<QAction*>("screenPixelToolFloodFill")->trigger();
  EXPECT_EQ(tools.CurrentTool(), kToolFloodFill);
  Window->SetTool(TScreenWindow::stPushBrush);
  EXPECT_EQ(tools.CurrentTool(), kToolPushBrush);
  Window->SetTool(TScreenWindow::stRectangle);
  EXPECT_EQ(tools.CurrentTool(), kToolPushBrush);
}

// The cell tools keep the press when a pixel tool is not chosen, and the other way round.
TEST_F(ScreenWinPixelsTest, APixelToolLeavesTheCellsToTheCellTools) {
  TMDIChild* child = Open(
      4, 4, [](int, int) { return 1; }, TScreenWindow::stPixelLine, kInkSlot);
  child->CharsetGrid()->SetCharFocus(5, 0);
  Press({0, 0});
  Drag({31, 0});
  Release({31, 0});
  EXPECT_EQ(Row(child, 1, 0), 0xFF);
  for (int col = 0; col < 4; ++col) EXPECT_EQ(child->Document().Screen->At(col, 0).Code, 1);
  EXPECT_EQ(UndoText(child), "Line");
  Window->SetTool(TScreenWindow::stStamp);
  Click({8, 8});
  EXPECT_EQ(child->Document().Screen->At(1, 1).Code, 5);
  EXPECT_EQ(Row(child, 1, 0), 0xFF);
}

}  // namespace
