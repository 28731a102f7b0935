// Insertion and deletion of blocks: the characters from the start block on move one block
// forward (insert) or back (delete) along the set, a block row, a block column, or as whole rows
// or columns. Blocks follow the view mode, so in 2x2 a block is four characters as shown.
#include "editing/Effects.h"

namespace {

// The block grid of the current view mode, in cells.
struct TBlockGrid {
  int W;     // cells per block, across
  int H;     // cells per block, down
  int Cols;  // blocks per block row
  int Rows;  // block rows

  explicit TBlockGrid(TCharsetViewMode mode)
      : W(BlockCellsWide(mode)),
        H(BlockCellsHigh(mode)),
        Cols(kCellColumns / W),
        Rows(kCellRows / H) {}
};

// One block onto another, copied with SetBit so that only real changes mark Modified.
void CopyBlock(TCharsetDocument& doc, const TBlockGrid& g, int fromCol, int fromRow, int toCol,
               int toRow) {
  const int w = 8 * g.W, h = 8 * g.H;
  for (int i = 0; i < w; ++i)
    for (int j = 0; j < h; ++j)
      doc.SetBit(toCol * w + i, toRow * h + j, doc.GetBit(fromCol * w + i, fromRow * h + j));
}

void ClearBlock(TCharsetDocument& doc, const TBlockGrid& g, int col, int row) {
  const int w = 8 * g.W, h = 8 * g.H;
  for (int i = 0; i < w; ++i)
    for (int j = 0; j < h; ++j) doc.SetBit(col * w + i, row * h + j, 0);
}

void CopyBlockRow(TCharsetDocument& doc, const TBlockGrid& g, int fromRow, int toRow) {
  for (int c = 0; c < g.Cols; ++c) CopyBlock(doc, g, c, fromRow, c, toRow);
}

void CopyBlockColumn(TCharsetDocument& doc, const TBlockGrid& g, int fromCol, int toCol) {
  for (int r = 0; r < g.Rows; ++r) CopyBlock(doc, g, fromCol, r, toCol, r);
}

// Blocks in reading order: index n is block column n % Cols of block row n / Cols.
void CopyIndexed(TCharsetDocument& doc, const TBlockGrid& g, int from, int to) {
  CopyBlock(doc, g, from % g.Cols, from / g.Cols, to % g.Cols, to / g.Cols);
}

}  // namespace

void TEffects::InsertBlock(TCharsetDocument& doc, int mode, int cellCol, int cellRow) {
  const TBlockGrid g(doc.ViewMode());
  if (cellCol < 0 || cellCol >= kCellColumns || cellRow < 0 || cellRow >= kCellRows) return;
  const int sc = cellCol / g.W, sr = cellRow / g.H;  // the start block
  const int s = sr * g.Cols + sc;
  switch (mode) {
    case imInSet:
    case imInRow: {
      const int e = mode == imInSet ? g.Cols * g.Rows - 1 : sr * g.Cols + g.Cols - 1;
      for (int n = e; n > s; --n) CopyIndexed(doc, g, n - 1, n);
      ClearBlock(doc, g, sc, sr);
      break;
    }
    case imInCol:
      for (int r = g.Rows - 1; r > sr; --r) CopyBlock(doc, g, sc, r - 1, sc, r);
      ClearBlock(doc, g, sc, sr);
      break;
    case imRow:
      for (int r = g.Rows - 1; r > sr; --r) CopyBlockRow(doc, g, r - 1, r);
      for (int c = 0; c < g.Cols; ++c) ClearBlock(doc, g, c, sr);
      break;
    case imColumn:
      for (int c = g.Cols - 1; c > sc; --c) CopyBlockColumn(doc, g, c - 1, c);
      for (int r = 0; r < g.Rows; ++r) ClearBlock(doc, g, sc, r);
      break;
    default:
      break;
  }
}

void TEffects::DeleteBlock(TCharsetDocument& doc, int mode, int cellCol, int cellRow) {
  const TBlockGrid g(doc.ViewMode());
  if (cellCol < 0 || cellCol >= kCellColumns || cellRow < 0 || cellRow >= kCellRows) return;
  const int sc = cellCol / g.W, sr = cellRow / g.H;
  const int s = sr * g.Cols + sc;
  switch (mode) {
    case imInSet:
    case imInRow: {
      const int e = mode == imInSet ? g.Cols * g.Rows - 1 : sr * g.Cols + g.Cols - 1;
      for (int n = s; n < e; ++n) CopyIndexed(doc, g, n + 1, n);
      ClearBlock(doc, g, e % g.Cols, e / g.Cols);
      break;
    }
    case imInCol:
      for (int r = sr; r < g.Rows - 1; ++r) CopyBlock(doc, g, sc, r + 1, sc, r);
      ClearBlock(doc, g, sc, g.Rows - 1);
      break;
    case imRow:
      for (int r = sr; r < g.Rows - 1; ++r) CopyBlockRow(doc, g, r + 1, r);
      for (int c = 0; c < g.Cols; ++c) ClearBlock(doc, g, c, g.Rows - 1);
      break;
    case imColumn:
      for (int c = sc; c < g.Cols - 1; ++c) CopyBlockColumn(doc, g, c + 1, c);
      for (int r = 0; r < g.Rows; ++r) ClearBlock(doc, g, g.Cols - 1, r);
      break;
    default:
      break;
  }
}
