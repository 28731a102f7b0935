// The character focus and the selection of TC64CharsetGrid: the one place in the set that the
// arrow keys, the Arrow and Select tools, effects and the clipboard act on.
#include <algorithm>

#include "view/CharsetGrid.h"

void TC64CharsetGrid::UpdateBlockSize() {
  FBlockWidth = BlockCellsWide(FDocument->ViewMode());
  FBlockHeight = BlockCellsHigh(FDocument->ViewMode());
  if (FBlockWidth == 2 && FFocusColumn % 2 != 0) --FFocusColumn;
  if (FBlockHeight == 2 && FFocusRow % 2 != 0) --FFocusRow;
}

void TC64CharsetGrid::SetFocusStored(int column, int row) {
  if (FBlockWidth == 2 && column % 2 != 0) --column;
  if (FBlockHeight == 2 && row % 2 != 0) --row;
  FFocusColumn = column;
  FFocusRow = row;
}

void TC64CharsetGrid::SetCharFocus(int column, int row) {
  column = std::clamp(column, 0, kCellColumns - FBlockWidth);
  row = std::clamp(row, 0, kCellRows - FBlockHeight);
  if (column == FFocusColumn && row == FFocusRow) return;
  SetFocusStored(column, row);
  ScrollIntoView(FFocusColumn, FFocusRow);
  // Only the outline moves (a scroll has asked for everything already).
  DrawOverlay();
  emit OnSetCharFocus(this);
}

bool TC64CharsetGrid::ScrollIntoView(int column, int row) {
  if (!FFocusEnabled) return false;
  const int z = Zoom() > 0 ? Zoom() : PixelSize();
  // One axis: the first cell to show so the block at `cell` (of `block` cells) is visible, with
  // the view origin `offset` picture pixels into the first cell after a zoom around a point. A
  // block cut by that offset brings the view back to whole cells.
  bool snap = false;
  auto axis = [z, &snap](int cell, int block, int first, int offset, int extent) {
    const int last = cell + block - 1;
    if (first > cell || (first == cell && offset > 0)) {
      snap = snap || first == cell;
      return cell;
    }
    // The left edge of the block's last pixel column lies beyond the control's far edge.
    if ((8 * last + 7) * z - (8 * first + offset) * z > extent)
      return std::min(last - extent / (8 * z) + 1, cell);
    return first;
  };
  const QPoint offset = CellOffset();
  const int column0 = axis(column, FBlockWidth, FFirstColumn, offset.x(), width());
  const int row0 = axis(row, FBlockHeight, FFirstRow, offset.y(), height());
  if (column0 == FFirstColumn && row0 == FFirstRow && !snap) return false;
  ScrollTo(column0, row0);
  UpdateScrollBars();
  return true;
}

void TC64CharsetGrid::MoveFocus(int dx, int dy, int wrapMode) {
  if (FSelectionActive) {
    // Dropping the selection is not a selection change; the step starts from the anchor.
    FSelectionActive = false;
    DrawOverlay();
    SetCharFocus(FAnchorColumn, FAnchorRow);
  }
  int column = FFocusColumn + dx * FBlockWidth;
  int row = FFocusRow + dy * FBlockHeight;
  if (wrapMode == 0) {
    if (column > kCellColumns - 1) {
      row += FBlockHeight;
      if (row < kCellRows) column = 0;
    } else if (column < 0) {
      row -= FBlockHeight;
      if (row >= 0) column = kCellColumns - FBlockWidth;
    }
  } else if (wrapMode == 1) {
    if (column > kCellColumns - 1)
      column = 0;
    else if (column < 0)
      column = kCellColumns - FBlockWidth;
  }
  SetCharFocus(column, row);
}

void TC64CharsetGrid::FocusAtPoint(int x, int y) {
  if (FSelectionActive) {
    FSelectionActive = false;
    DrawOverlay();
  }
  const QPoint pixel = ScreenToPixel(QPoint(x, y));
  SetCharFocus(pixel.x() / 8, pixel.y() / 8);
}

void TC64CharsetGrid::StartSelection(int column, int row) {
  SetSelection(column, row, column, row);
  FAnchorColumn = column;
  FAnchorRow = row;
}

void TC64CharsetGrid::DragSelection(int column, int row) {
  if (!FSelectionActive) return;
  SetSelection(std::min(FAnchorColumn, column), std::min(FAnchorRow, row),
               std::max(FAnchorColumn, column), std::max(FAnchorRow, row));
}

void TC64CharsetGrid::ExtendSelection(int dx, int dy, bool byBlocks) {
  int left, top, right, bottom;
  if (FSelectionActive) {
    left = FSelection.left();
    top = FSelection.top();
    right = FSelection.right();
    bottom = FSelection.bottom();
  } else {
    // Starts from the focus block; SetSelection then reports a change as the selection was off.
    FAnchorColumn = FFocusColumn;
    FAnchorRow = FFocusRow;
    left = FFocusColumn;
    top = FFocusRow;
    right = FFocusColumn + FBlockWidth - 1;
    bottom = FFocusRow + FBlockHeight - 1;
  }
  int wa = 0, ha = 0;
  if (byBlocks) {
    dx *= FBlockWidth;
    dy *= FBlockHeight;
    wa = FBlockWidth - 1;
    ha = FBlockHeight - 1;
  }
  // The edge away from the anchor moves; a selection exactly one block wide at the anchor grows
  // towards the side the key points to.
  int movingColumn, movingRow;
  if (left < FAnchorColumn || (right == FAnchorColumn + wa && dx < 0)) {
    left += dx;
    movingColumn = left;
  } else {
    right += dx;
    movingColumn = right;
  }
  if (top < FAnchorRow || (bottom == FAnchorRow + ha && dy < 0)) {
    top += dy;
    movingRow = top;
  } else {
    bottom += dy;
    movingRow = bottom;
  }
  if (byBlocks) {
    left -= left % FBlockWidth;
    if (FBlockWidth == 2 && right % 2 == 0) ++right;
    top -= top % FBlockHeight;
    if (FBlockHeight == 2 && bottom % 2 == 0) ++bottom;
  }
  SetSelection(left, top, right, bottom);
  ScrollIntoView(movingColumn, movingRow);
}

void TC64CharsetGrid::SetSelection(int left, int top, int right, int bottom) {
  if (right < left) right = left;
  if (bottom < top) bottom = top;
  left = std::clamp(left, 0, kCellColumns - 1);
  right = std::clamp(right, 0, kCellColumns - 1);
  top = std::clamp(top, 0, kCellRows - 1);
  bottom = std::clamp(bottom, 0, kCellRows - 1);
  const QRect selection(QPoint(left, top), QPoint(right, bottom));
  const bool changed = !FSelectionActive || selection != FSelection;
  FSelectionActive = true;
  FSelection = selection;
  DrawOverlay();
  if (changed) DoSelectionChange();
}

void TC64CharsetGrid::DoSelectionChange() {
  emit OnSelectionChange(this);
}

int TC64CharsetGrid::FocusedIndex() const {
  if (FSelectionActive || !FFocusEnabled) return -1;
  return (FFocusRow / FBlockHeight) * (kCellColumns / FBlockWidth) + FFocusColumn / FBlockWidth;
}

QRect TC64CharsetGrid::WorkingCells() const {
  if (FSelectionActive) return FSelection;
  return QRect(FFocusColumn, FFocusRow, FBlockWidth, FBlockHeight);
}

QRect TC64CharsetGrid::WorkingArea() const {
  const QRect cells = WorkingCells();
  return QRect(QPoint(8 * cells.left(), 8 * cells.top()),
               QPoint(8 * cells.right() + 7, 8 * cells.bottom() + 7));
}
