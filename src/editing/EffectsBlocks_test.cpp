/*
 * Checks insertion and deletion of blocks by giving each block a readable number, running one
 * operation and reading the numbers back. The main test is a table: each row names a view mode, an
 * operation and a start cell, and lists a few blocks with the number expected there afterwards.
 * Two shorter tests compare the packed character set byte by byte and check that unusable
 * arguments leave the pixel plane as it was. The view mode has to be set before the blocks are
 * labelled, because writing and reading a label both take the block size from the document.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editing/Effects.h"

namespace {

// Each block of the display carries its reading-order number in the bits of its first pixel row
// and a marker in its bottom-right pixel, so a block copied whole keeps both and a cleared block
// reads -1.
void LabelBlocks(TCharsetDocument& doc) {
  // Block sizes are in display pixels, so labels follow the reading order on screen and not the
  // character codes.
  const int w = 8 * BlockCellsWide(doc.ViewMode()), h = 8 * BlockCellsHigh(doc.ViewMode());
  const int cols = kDisplayWidth / w;
  for (int by = 0; by < kDisplayHeight / h; ++by)
    for (int bx = 0; bx < cols; ++bx) {
      const int id = by * cols + bx;
      // Eight bits are enough for the largest grid, 32 x 8 = 256 blocks with numbers 0 to 255. A
      // block is at least eight pixels wide, so the label stays inside its own first row.
      for (int bit = 0; bit < 8; ++bit) doc.SetBit(bx * w + bit, by * h, (id >> bit) & 1);
      doc.SetBit(bx * w + w - 1, by * h + h - 1, 1);
    }
}

int BlockLabel(const TCharsetDocument& doc, int bx, int by) {
  const int w = 8 * BlockCellsWide(doc.ViewMode()), h = 8 * BlockCellsHigh(doc.ViewMode());
  // The marker is tested first because block 0 has a label of all zero bits and would otherwise
  // look like a cleared block.
  if (!doc.GetBit(bx * w + w - 1, by * h + h - 1)) return -1;
  int id = 0;
  for (int bit = 0; bit < 8; ++bit) id |= doc.GetBit(bx * w + bit, by * h) << bit;
  return id;
}

struct TProbe {
  int bx, by;  // block column and block row
  int label;   // the block that must be found there, -1 for an empty block
};

struct TBlockCase {
  TCharsetViewMode mode;
  bool insert;
  int insertMode;
  int cellCol, cellRow;  // start cell before rounding to the block grid
  std::vector<TProbe> probes;
};

// The probes sit on both sides of the start block and at the end of the moved range, where a loop
// bound that is off by one would show. Inserting in the set at 67 puts 67 into block 68 and 254
// into block 255, so the old 255 drops out. The in-row case stops at block 95, and block 96 in the
// next row keeps its number.
TEST(EffectsBlocks, InsertAndDeleteInEveryModeAndBlockSize) {
  // 1x1: 32 x 8 blocks, start block (3, 2) = 67. 2x2: 16 x 4 blocks, start cell (5, 3) lies in
  // block (2, 1) = 18.
  const std::vector<TBlockCase> cases = {
      {csvm1x1,
       true,
       imInSet,
       3,
       2,
       {{2, 2, 66}, {3, 2, -1}, {4, 2, 67}, {0, 3, 95}, {31, 7, 254}}},
      {csvm1x1, true, imInRow, 3, 2, {{3, 2, -1}, {4, 2, 67}, {31, 2, 94}, {0, 3, 96}}},
      {csvm1x1,
       true,
       imInCol,
       3,
       2,
       {{3, 1, 35}, {3, 2, -1}, {3, 3, 67}, {3, 7, 195}, {4, 3, 100}}},
      {csvm1x1, true, imRow, 3, 2, {{5, 1, 37}, {5, 2, -1}, {5, 3, 69}, {5, 7, 197}}},
      {csvm1x1, true, imColumn, 3, 2, {{2, 5, 162}, {3, 5, -1}, {4, 5, 163}, {31, 5, 190}}},
      {csvm1x1,
       false,
       imInSet,
       3,
       2,
       {{2, 2, 66}, {3, 2, 68}, {31, 2, 96}, {30, 7, 255}, {31, 7, -1}}},
      {csvm1x1, false, imInRow, 3, 2, {{3, 2, 68}, {30, 2, 95}, {31, 2, -1}, {0, 3, 96}}},
      {csvm1x1, false, imInCol, 3, 2, {{3, 1, 35}, {3, 2, 99}, {3, 6, 227}, {3, 7, -1}}},
      {csvm1x1, false, imRow, 3, 2, {{5, 1, 37}, {5, 2, 101}, {5, 6, 229}, {5, 7, -1}}},
      {csvm1x1, false, imColumn, 3, 2, {{2, 5, 162}, {3, 5, 164}, {30, 5, 191}, {31, 5, -1}}},
      {csvm2x2, true, imInSet, 5, 3, {{1, 1, 17}, {2, 1, -1}, {3, 1, 18}, {15, 3, 62}}},
      {csvm2x2, true, imInRow, 5, 3, {{2, 1, -1}, {3, 1, 18}, {15, 1, 30}, {0, 2, 32}}},
      {csvm2x2, true, imInCol, 5, 3, {{2, 0, 2}, {2, 1, -1}, {2, 2, 18}, {2, 3, 34}}},
      {csvm2x2, true, imRow, 5, 3, {{0, 0, 0}, {0, 1, -1}, {0, 2, 16}, {0, 3, 32}}},
      {csvm2x2, true, imColumn, 5, 3, {{1, 0, 1}, {2, 0, -1}, {3, 0, 2}, {15, 3, 62}}},
      {csvm2x2, false, imInSet, 5, 3, {{2, 1, 19}, {15, 1, 32}, {14, 3, 63}, {15, 3, -1}}},
      {csvm2x2, false, imInRow, 5, 3, {{2, 1, 19}, {14, 1, 31}, {15, 1, -1}, {0, 2, 32}}},
      {csvm2x2, false, imInCol, 5, 3, {{1, 1, 17}, {2, 1, 34}, {2, 2, 50}, {2, 3, -1}}},
      {csvm2x2, false, imRow, 5, 3, {{0, 0, 0}, {0, 1, 32}, {0, 2, 48}, {0, 3, -1}}},
      {csvm2x2, false, imColumn, 5, 3, {{1, 0, 1}, {2, 0, 3}, {14, 0, 15}, {15, 0, -1}}},
  };
  for (const auto& c : cases) {
    TCharsetDocument doc;
    doc.SetViewMode(c.mode);
    LabelBlocks(doc);
    TEffects fx;
    if (c.insert) {
      fx.InsertBlock(doc, c.insertMode, c.cellCol, c.cellRow);
    } else {
      fx.DeleteBlock(doc, c.insertMode, c.cellCol, c.cellRow);
    }
    for (const auto& p : c.probes)
      EXPECT_EQ(BlockLabel(doc, p.bx, p.by), p.label)
          << "mode " << int(c.mode) << (c.insert ? " insert " : " delete ") << c.insertMode
          << " at block " << p.bx << "," << p.by;
  }
}

TEST(EffectsBlocks, InsertInSetAtCharacterZeroMovesEveryCodeUp) {
  TCharsetDocument doc;
  LabelBlocks(doc);
  const TCharsetBytes before = doc.PackCharset();
  TEffects fx;
  fx.InsertBlock(doc, imInSet, 0, 0);
  const TCharsetBytes after = doc.PackCharset();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(after[i], 0);
  // Each character takes eight bytes, so moving up by one code shifts the data by eight and the
  // last character is lost. ASSERT stops at the first difference instead of reporting one for
  // nearly every byte.
  for (int i = 8; i < kCharsetSize; ++i) ASSERT_EQ(after[i], before[i - 8]) << i;
}

TEST(EffectsBlocks, UnknownModeOrCellChangesNothing) {
  TCharsetDocument doc;
  LabelBlocks(doc);
  const auto before = doc.PixelPlane;
  TEffects fx;
  // Modes 5 and -1 lie just outside the list and reach the default branch; column 32 and row -1
  // are stopped by the range check before anything is copied.
  fx.InsertBlock(doc, 5, 0, 0);
  fx.DeleteBlock(doc, -1, 0, 0);
  fx.InsertBlock(doc, imInSet, 32, 0);
  fx.DeleteBlock(doc, imInSet, 0, -1);
  EXPECT_EQ(doc.PixelPlane, before);
}

}  // namespace
