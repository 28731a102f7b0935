// Character focus and selection of the charset grid.
#include <gtest/gtest.h>

#include <string>

#include "view/CharsetGrid.h"

namespace {

// A grid large enough that nothing scrolls, and a log of its events.
struct TFixture {
  // The signals are connected after the resize, zoom and view mode, so setup leaves the log empty.
  explicit TFixture(TCharsetViewMode mode = csvm1x1) {
    grid.resize(600, 200);
    grid.SetZoom(1);
    grid.SetViewMode(mode);
    QObject::connect(&grid, &TC64CharsetGrid::OnSelectionChange, [this] { log += "S"; });
    QObject::connect(&grid, &TC64CharsetGrid::OnSetCharFocus, [this] { log += "F"; });
    QObject::connect(&grid, &TC64CharsetGrid::OnViewChange, [this] { log += "V"; });
  }
  TC64CharsetGrid grid;
  std::string log;
};

TEST(CharsetGridFocusTest, SetCharFocusClampsAndAligns) {
  TFixture f(csvm2x2);
  // Blocks of two by two start on even cells, so 5,3 goes down to 4,2; 31,7 is first clamped to
  // 30,6.
  f.grid.SetCharFocus(5, 3);
  EXPECT_EQ(f.grid.Focus(), QPoint(4, 2));
  f.grid.SetCharFocus(31, 7);
  EXPECT_EQ(f.grid.Focus(), QPoint(30, 6));
  EXPECT_EQ(f.log, "FF");
  f.grid.SetCharFocus(30, 6);
  EXPECT_EQ(f.log, "FF");  // unchanged: no event
}

TEST(CharsetGridFocusTest, MoveFocusWrapModes) {
  // Mode 0 runs on into the neighboring row, mode 1 stays in its row, and other values, 9
  // included, only clamp. Where mode 0 finds no further row, the column stays outside for
  // SetCharFocus to clamp: from 31,7 the step gives 32,8 and ends on 31,7 again.
  struct Case {
    TCharsetViewMode mode;
    QPoint from;
    int dx, dy, wrap;
    QPoint want;
  } cases[] = {
      {csvm1x1, {31, 3}, 1, 0, 0, {0, 4}},  {csvm1x1, {31, 7}, 1, 0, 0, {31, 7}},
      {csvm1x1, {0, 0}, -1, 0, 0, {0, 0}},  {csvm1x1, {0, 4}, -1, 0, 0, {31, 3}},
      {csvm1x1, {31, 3}, 1, 0, 1, {0, 3}},  {csvm2x1, {0, 5}, -1, 0, 1, {30, 5}},
      {csvm1x1, {31, 3}, 1, 0, 2, {31, 3}}, {csvm1x1, {5, 0}, 0, -1, 0, {5, 0}},
      {csvm1x1, {5, 7}, 0, 1, 0, {5, 7}},   {csvm2x2, {30, 2}, 1, 0, 0, {0, 4}},
      {csvm1x2, {3, 2}, 0, 1, 2, {3, 4}},   {csvm1x1, {31, 3}, 1, 0, 9, {31, 3}},
  };
  for (const Case& c : cases) {
    TFixture f(c.mode);
    f.grid.SetCharFocus(c.from.x(), c.from.y());
    f.grid.MoveFocus(c.dx, c.dy, c.wrap);
    EXPECT_EQ(f.grid.Focus(), c.want)
        << "mode " << c.mode << " from " << c.from.x() << "," << c.from.y() << " wrap " << c.wrap;
  }
}

TEST(CharsetGridFocusTest, ViewModeChangeAlignsFocusWithoutAnEvent) {
  TFixture f;
  f.grid.SetCharFocus(7, 5);
  f.log.clear();
  // UpdateBlockSize lowers the odd column and row in the fields themselves, bypassing SetCharFocus
  // and its event.
  f.grid.SetViewMode(csvm2x2);
  EXPECT_EQ(f.grid.Focus(), QPoint(6, 4));
  EXPECT_EQ(f.grid.BlockWidth(), 2);
  EXPECT_EQ(f.grid.BlockHeight(), 2);
  EXPECT_EQ(f.log, "");
}

TEST(CharsetGridFocusTest, ShiftExtendsCellByCell) {
  TFixture f;
  f.grid.SetCharFocus(5, 2);
  f.grid.ExtendSelection(1, 0, false);
  f.grid.ExtendSelection(1, 0, false);
  EXPECT_EQ(f.grid.Selection(), QRect(QPoint(5, 2), QPoint(7, 2)));
  EXPECT_EQ(f.grid.Focus(), QPoint(5, 2));
  // Two steps take the right edge from 7 back to the anchor at 5; the selection is then one cell
  // wide, so the third moves the left edge to 4.
  for (int i = 0; i < 3; ++i) f.grid.ExtendSelection(-1, 0, false);
  EXPECT_EQ(f.grid.Selection(), QRect(QPoint(4, 2), QPoint(5, 2)));
}

TEST(CharsetGridFocusTest, CtrlExtendsByBlocks) {
  TFixture f(csvm2x2);
  f.grid.SetCharFocus(4, 2);
  f.grid.ExtendSelection(1, 0, true);
  EXPECT_EQ(f.grid.Selection(), QRect(QPoint(4, 2), QPoint(7, 3)));
  // The right edge goes from 7 to 5, leaving just the anchor block; the next step moves the left
  // edge from 4 to 2, so the anchor block stays selected.
  f.grid.ExtendSelection(-1, 0, true);
  f.grid.ExtendSelection(-1, 0, true);
  EXPECT_EQ(f.grid.Selection(), QRect(QPoint(2, 2), QPoint(5, 3)));
}

TEST(CharsetGridFocusTest, ShiftUpInRowZeroStillReportsTheNewSelection) {
  TFixture f;
  f.grid.SetCharFocus(3, 0);
  f.log.clear();
  // Top becomes -1 and is clamped back to 0, leaving just the focus cell; it is still reported
  // because no selection was active before.
  f.grid.ExtendSelection(0, -1, false);
  EXPECT_TRUE(f.grid.SelectionActive());
  EXPECT_EQ(f.grid.Selection(), QRect(3, 0, 1, 1));
  EXPECT_EQ(f.log, "S");
  f.grid.ExtendSelection(0, -1, false);  // clamped to the same rectangle: no event
  EXPECT_EQ(f.log, "S");
}

TEST(CharsetGridFocusTest, ArrowWithASelectionStepsFromTheAnchor) {
  TFixture f;
  f.grid.StartSelection(10, 3);
  f.grid.DragSelection(14, 5);
  f.log.clear();
  f.grid.MoveFocus(1, 0, 0);
  EXPECT_FALSE(f.grid.SelectionActive());
  EXPECT_EQ(f.grid.Focus(), QPoint(11, 3));
  EXPECT_EQ(f.log, "FF");  // to the anchor, then the step; no selection event for the drop
}

TEST(CharsetGridFocusTest, ArrowToolClickOnTheFocusEndsTheSelection) {
  TFixture f;
  f.grid.SetZoom(2);
  f.grid.SetCharFocus(2, 1);
  f.grid.StartSelection(5, 5);
  // The point 35,17 is picture pixel 17,8 at zoom 2, so cell 2,1, already the focus. SetCharFocus
  // returns early there, so FocusAtPoint must redraw the outline itself when it drops the
  // selection.
  f.grid.FocusAtPoint(2 * 8 * 2 + 3, 1 * 8 * 2 + 1);
  EXPECT_FALSE(f.grid.SelectionActive());
  EXPECT_EQ(f.grid.Focus(), QPoint(2, 1));
  EXPECT_EQ(f.grid.WantedOverlay().Color, 0x0000FFu);
}

TEST(CharsetGridFocusTest, FocusedIndex) {
  // Blocks are numbered row by row: in csvm1x2 focus 5,6 gives 3 * 32 + 5 = 101. In csvm2x1 focus
  // 31,7 is first clamped to 30,7, giving 7 * 16 + 15 = 127.
  struct Case {
    TCharsetViewMode mode;
    QPoint focus;
    int want;
  } cases[] = {{csvm1x1, {3, 1}, 35},
               {csvm2x2, {2, 2}, 17},
               {csvm1x2, {5, 6}, 101},
               {csvm2x1, {31, 7}, 127}};
  for (const Case& c : cases) {
    TFixture f(c.mode);
    f.grid.SetCharFocus(c.focus.x(), c.focus.y());
    EXPECT_EQ(f.grid.FocusedIndex(), c.want) << c.mode;
    f.grid.StartSelection(0, 0);
    EXPECT_EQ(f.grid.FocusedIndex(), -1);
  }
  TFixture f;
  f.grid.SetFocusEnabled(false);
  EXPECT_EQ(f.grid.FocusedIndex(), -1);
}

TEST(CharsetGridFocusTest, DraggedSelectionIsClampedToTheDisplay) {
  TFixture f;
  f.grid.StartSelection(30, 6);
  f.grid.DragSelection(45, 12);
  EXPECT_EQ(f.grid.Selection(), QRect(QPoint(30, 6), QPoint(31, 7)));
  // The anchor 30,6 stays a corner, so dragging past it drops column 31 and row 7 again.
  f.grid.DragSelection(-3, -2);
  EXPECT_EQ(f.grid.Selection(), QRect(QPoint(0, 0), QPoint(30, 6)));
}

TEST(CharsetGridFocusTest, WorkingAreaInPixels) {
  TFixture f(csvm2x1);
  f.grid.SetCharFocus(4, 3);
  EXPECT_EQ(f.grid.WorkingArea(), QRect(QPoint(32, 24), QPoint(47, 31)));
  // Selections are not aligned to blocks: columns 1 to 2 give pixels 8 to 23, although blocks here
  // start on even columns.
  f.grid.StartSelection(1, 1);
  f.grid.DragSelection(2, 3);
  EXPECT_EQ(f.grid.WorkingArea(), QRect(QPoint(8, 8), QPoint(23, 31)));
}

TEST(CharsetGridFocusTest, FocusScrollsIntoViewBeforeItsEvent) {
  TC64CharsetGrid grid;
  grid.resize(100, 40);
  grid.SetZoom(2);
  std::string log;
  QObject::connect(&grid, &TC64CharsetGrid::OnSetCharFocus, [&] { log += "F"; });
  QObject::connect(&grid, &TC64CharsetGrid::OnViewChange, [&] { log += "V"; });
  grid.SetCharFocus(20, 0);
  // Cells are 16 pixels: 100 div 16 = 6 cells, so the first visible column is 20 - 6 + 1.
  EXPECT_EQ(grid.FirstColumn(), 15);
  EXPECT_EQ(log.substr(0, 1), "V");
  EXPECT_EQ(log.back(), 'F');
  grid.SetCharFocus(3, 0);
  EXPECT_EQ(grid.FirstColumn(), 3);
  grid.SetFocusEnabled(false);
  EXPECT_FALSE(grid.ScrollIntoView(30, 0));
}

TEST(CharsetGridFocusTest, ExtendSelectionFiresSelectionBeforeViewChange) {
  TC64CharsetGrid grid;
  grid.resize(100, 40);
  grid.SetZoom(2);
  grid.SetCharFocus(5, 0);
  std::string log;
  QObject::connect(&grid, &TC64CharsetGrid::OnSelectionChange, [&] { log += "S"; });
  QObject::connect(&grid, &TC64CharsetGrid::OnViewChange, [&] { log += "V"; });
  // Column 5 needed (8 * 5 + 7) * 2 = 94 of the 100 pixels, so the focus did not scroll. Column 6
  // needs 110, and the view moves to 6 - 6 + 1 = 1 once SetSelection has sent its event.
  grid.ExtendSelection(1, 0, false);
  EXPECT_EQ(log.substr(0, 2), "SV");
  EXPECT_EQ(grid.FirstColumn(), 1);
}

}  // namespace
