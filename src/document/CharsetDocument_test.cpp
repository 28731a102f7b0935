/*
 * Checks the charset document through its public members: the map from display cells to stored
 * characters, pixel access, the modified flag, packing, snapshots, the backup, the attribute
 * objects and the lazily allocated planes. Most tests write a pixel on one side of the view map
 * and read it on the other, so display coordinates (dx, dy) and stored coordinates (sx, sy) have
 * to be kept apart. PlaneIndex addresses the stored side, GetBit and SetBit the display side. Each
 * test builds its own objects, so their order does not matter.
 */
#include "document/CharsetDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "document/CharsetAttributes.h"

namespace {

// The expected numbers are indexed by the integer value of the view mode. In 2x2 the cells of a
// block lie 64 characters apart: cell (0,0) shows 0, (1,0) shows 64, (0,1) shows 128 and (1,1)
// shows 192.
struct CellCase {
  int col, row;
  std::array<int, 4> character;  // per view mode 1x1, 1x2, 2x1, 2x2
};

TEST(ViewMap, CharacterShownInEachModeMatchesExamples) {
  const CellCase cases[] = {
      {1, 0, {1, 1, 128, 64}},
      {0, 1, {32, 128, 16, 128}},
      {31, 7, {255, 255, 255, 255}},
      {1, 1, {33, 129, 144, 192}},
  };
  for (const auto& c : cases)
    for (int m = 0; m < 4; ++m)
      EXPECT_EQ(CharacterAtCell(TCharsetViewMode(m), c.col, c.row), c.character[m])
          << "cell (" << c.col << "," << c.row << ") mode " << m;
}

TEST(ViewMap, EveryModeIsOneToOneAndBlockNumberIsFirstCharacter) {
  TCharsetDocument doc;
  for (int m = 0; m < 4; ++m) {
    const auto mode = TCharsetViewMode(m);
    // Counts how often each stored position is hit. All kPlaneSize counters must be exactly 1, so
    // a position that is skipped fails the test just as one that is mapped twice.
    std::vector<int> seen(kPlaneSize, 0);
    for (const TStoredPos p : doc.ViewMap(mode)) ++seen[PlaneIndex(p.sx, p.sy)];
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kPlaneSize) << "mode " << m;
    for (int col = 0; col < kCellColumns; ++col)
      for (int row = 0; row < kCellRows; ++row) {
        // Subtracting the remainder gives the top left cell of the block. In 2x2, cell (3,1) goes
        // back to (2,0), whose character 1 is the block number.
        const int first = CharacterAtCell(mode, col - col % BlockCellsWide(mode),
                                          row - row % BlockCellsHigh(mode));
        EXPECT_EQ(BlockNumberAtCell(mode, col, row), first);
      }
  }
  // Block 1 of 2x2 covers cells (2,0), (3,0), (2,1), (3,1).
  for (auto [col, row] : {std::pair{2, 0}, {3, 0}, {2, 1}, {3, 1}})
    EXPECT_EQ(BlockNumberAtCell(csvm2x2, col, row), 1);
}

TEST(Document, SetBitGoesThroughTheViewMapAndModeSwitchMovesNoData) {
  TCharsetDocument doc;
  doc.SetViewMode(csvm1x2);
  // Display row 8 is the first pixel row of cell (0,1), which shows character 128 in 1x2. That
  // character is stored in row 128 / 32 = 4 of the plane, hence sy = 4 * 8 = 32.
  doc.SetBit(0, 8, 1);  // pixel (0,0) of character 128
  EXPECT_EQ(doc.PixelPlane[PlaneIndex(0, 32)], 1);
  // The whole plane is compared after switching there and back, because a mode switch may change
  // only the map and not a single stored pixel.
  const TPixelPlane before = doc.PixelPlane;
  doc.SetViewMode(csvm2x1);
  doc.SetViewMode(csvm1x2);
  EXPECT_EQ(doc.PixelPlane, before);
  EXPECT_EQ(doc.GetBit(0, 8), 1);
}

// The named members and the record are one store; setting the record maps the display anew.
TEST(Document, SettingsRecordIsTheNamedMembersAndSetsTheViewMap) {
  TCharsetDocument doc;
  doc.Multicolor = true;
  doc.GlobalColor1 = 9;
  doc.SetSlotColor(3, 6);
  TCharsetSettings expected;
  expected.Multicolor = true;
  expected.D022 = 9;
  expected.PaintColor = 6;
  EXPECT_EQ(doc.Settings(), expected);

  // Written past the view map while the document is still in its first mode. GetBit(0, 8) finds it
  // further down only if SetSettings has rebuilt the map for 1x2.
  doc.PixelPlane[PlaneIndex(0, 32)] = 1;  // pixel (0,0) of character 128
  expected.ViewMode = TCharsetViewMode(4 + csvm1x2);  // only the low two bits count
  expected.C64ColorRule = true;
  expected.BackgroundColor = 4;
  doc.SetSettings(expected);
  EXPECT_EQ(doc.ViewMode(), csvm1x2);
  EXPECT_EQ(doc.GetBit(0, 8), 1);
  EXPECT_TRUE(doc.C64ColorRule);
  EXPECT_EQ(doc.GlobalBackgroundColor, 4);
  EXPECT_EQ(doc.SlotColor(1), 9);
}

TEST(Document, OutOfRangeAccessIsIgnored) {
  TCharsetDocument doc;
  // With every pixel set, a 0 from GetBit can come only from the range check and not from the
  // plane.
  doc.PixelPlane.fill(1);
  EXPECT_EQ(doc.GetBit(256, 0), 0);
  EXPECT_EQ(doc.GetBit(-1, 0), 0);
  EXPECT_EQ(doc.GetBit(0, 64), 0);
  // Now the plane is blank, so a write that strayed to some other position would show up in the
  // count of ones below.
  doc.PixelPlane.fill(0);
  doc.SetBit(-1, 5, 1);
  doc.SetBit(3, 64, 1);
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(std::count(doc.PixelPlane.begin(), doc.PixelPlane.end(), 1), 0);
}

TEST(Document, ModifiedFiresOnlyOnRealChanges) {
  TCharsetDocument doc;
  int fired = 0;
  // The handler counts changes of the flag, not calls. Setting it twice and clearing it twice
  // therefore gives two events, and the real pixel change at the end gives the third.
  doc.OnModifiedChanged = [&] { ++fired; };
  doc.SetBit(0, 0, 0);  // same value: nothing
  EXPECT_EQ(fired, 0);
  doc.SetModified();
  doc.SetModified();
  EXPECT_EQ(fired, 1);
  doc.ClearModified();
  doc.ClearModified();
  EXPECT_EQ(fired, 2);
  doc.SetBit(5, 5, 1);
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(fired, 3);
}

TEST(Document, PackUsesBitSevenForTheLeftmostPixelAndOnlyBitZeroOfPlaneBytes) {
  TCharsetDocument doc;
  // Each character has eight packed bytes, one per pixel row, so character c starts at byte 8 * c.
  // Pixel 7 of character 1 becomes bit 0 of byte 8, and pixel 1 of character 2 becomes bit 6, or
  // 64, of byte 16.
  doc.PixelPlane[PlaneIndex(0, 0)] = 1;    // character 0, pixel (0,0)
  doc.PixelPlane[PlaneIndex(15, 0)] = 1;   // character 1, pixel (7,0)
  doc.PixelPlane[PlaneIndex(16, 0)] = 2;   // character 2: even byte packs as 0
  doc.PixelPlane[PlaneIndex(17, 0)] = 3;   // character 2, pixel (1,0): odd byte packs as 1
  const TCharsetBytes packed = doc.PackCharset();
  EXPECT_EQ(packed[0], 128);
  EXPECT_EQ(packed[8], 1);
  EXPECT_EQ(packed[16], 64);
  // Three bytes were checked above; all the others must be 0.
  EXPECT_EQ(std::count(packed.begin(), packed.end(), 0), kCharsetSize - 3);

  TCharsetDocument other;
  other.UnpackCharset(packed);
  EXPECT_EQ(other.PixelPlane[PlaneIndex(0, 0)], 1);
  EXPECT_EQ(other.PixelPlane[PlaneIndex(15, 0)], 1);
  // The plane byte 2 comes back as 0 and the 3 as 1, since packing keeps one bit per pixel.
  EXPECT_EQ(other.PixelPlane[PlaneIndex(16, 0)], 0);
  EXPECT_EQ(other.PixelPlane[PlaneIndex(17, 0)], 1);
}

TEST(Document, SnapshotsRestorePixelsColorsAndModified) {
  TCharsetDocument doc;
  doc.SetBit(3, 4, 1);
  doc.ColorRAM[7] = 5;
  doc.LineColors[2][63] = 9;
  doc.StoreSnapshot(1);  // modified
  const TPixelPlane plane = doc.PixelPlane;

  doc.SaveBackup();
  doc.SetBit(3, 4, 0);
  doc.SetBit(200, 60, 1);
  doc.ColorRAM[7] = 1;
  doc.LineColors[2][63] = 0;
  // The flag is cleared before slots 32 and 2 are stored, so restoring them later must give an
  // unmodified document, while slot 1 brings the flag back.
  doc.ClearModified();
  doc.C64ColorRule = true;
  doc.StoreSnapshot(32);
  doc.StoreBackupSnapshot(2);  // the backup plane and color RAM, today's line colors

  int fired = 0;
  // Installed after the flag was cleared, so the single event counted below is the change from
  // clear to set made by the restore itself.
  doc.OnModifiedChanged = [&] { ++fired; };
  doc.RestoreSnapshot(1);
  EXPECT_EQ(doc.PixelPlane, plane);
  EXPECT_EQ(doc.ColorRAM[7], 5);
  EXPECT_EQ(doc.LineColors[2][63], 9);
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(doc.C64ColorRule);

  doc.RestoreSnapshot(2);
  EXPECT_EQ(doc.PixelPlane, plane);
  EXPECT_EQ(doc.ColorRAM[7], 5);
  EXPECT_EQ(doc.LineColors[2][63], 0);
  EXPECT_FALSE(doc.Modified());

  doc.RestoreSnapshot(32);
  EXPECT_TRUE(doc.C64ColorRule);
  EXPECT_EQ(doc.GetBit(200, 60), 1);
  EXPECT_EQ(doc.GetBit(3, 4), 0);

  // Slots run from 1 to 32. Storing to or restoring from a number outside them must leave the
  // plane alone.
  const TPixelPlane now = doc.PixelPlane;
  doc.RestoreSnapshot(0);
  doc.RestoreSnapshot(33);
  doc.StoreSnapshot(33);
  EXPECT_EQ(doc.PixelPlane, now);

  doc.RestoreSnapshot(5);  // never stored: the empty record
  EXPECT_EQ(doc.PixelPlane, TPixelPlane{});
  EXPECT_EQ(doc.ColorRAM[7], 0);
  EXPECT_FALSE(doc.Modified());
  EXPECT_FALSE(doc.C64ColorRule);
}

TEST(Document, CopyBackupRectWritesOnlyTheRectangleAndMarksModified) {
  TCharsetDocument doc;
  doc.ClearBackup();
  for (int dx = 0; dx < kDisplayWidth; ++dx)
    for (int dy = 0; dy < kDisplayHeight; ++dy) doc.SetBackupBit(dx, dy, 1);
  // The arguments are left, top, right and bottom, with both corners included. A right edge of 4
  // before a left edge of 5 holds no pixel, so not even the modified flag may change.
  doc.CopyBackupRect(5, 5, 4, 9);  // empty
  EXPECT_FALSE(doc.Modified());
  doc.CopyBackupRect(8, 8, 15, 9);
  EXPECT_TRUE(doc.Modified());
  // Columns 8 to 15 and rows 8 to 9 make 8 * 2 = 16 pixels.
  EXPECT_EQ(std::count(doc.PixelPlane.begin(), doc.PixelPlane.end(), 1), 16);
  EXPECT_EQ(doc.GetBit(7, 8), 0);
  EXPECT_EQ(doc.GetBit(15, 9), 1);
}

TEST(Attributes, SettersForwardToTheParentAndColorSlotsMap) {
  TCharsetAttributes defaults;
  defaults.Zoom = 4;
  defaults.Multicolor = true;
  // The child takes over the parent's values when it is built; afterwards values travel only from
  // child to parent, through the setters.
  TCharsetAttributes child(&defaults);
  EXPECT_EQ(child.Parent, &defaults);
  EXPECT_EQ(child.Zoom, 4);
  EXPECT_TRUE(child.Multicolor);

  // Slot 7 reaches the paint color, slot 1 reaches D022 and slot 0 the background.
  child.SetColor(7, 5);
  EXPECT_EQ(child.PaintColor, 5);
  EXPECT_EQ(defaults.PaintColor, 5);
  child.SetColor(1, 9);
  EXPECT_EQ(defaults.D022, 9);
  child.SetViewMode(csvm2x2);
  child.SetGrid(true);
  child.SetZoom(7);
  child.SetLineBasedColor(true);
  child.SetOverrideColor(true);
  child.SetMulticolor(false);
  child.SetC64ColorRule(true);
  EXPECT_EQ(defaults.ViewMode, csvm2x2);
  EXPECT_TRUE(defaults.C64ColorRule);
  EXPECT_TRUE(TCharsetAttributes(&defaults).C64ColorRule);
  EXPECT_TRUE(defaults.Grid);
  EXPECT_EQ(defaults.Zoom, 7);
  EXPECT_TRUE(defaults.LineBasedColor);
  EXPECT_TRUE(defaults.OverrideColor);
  EXPECT_FALSE(defaults.Multicolor);

  defaults.SetColor(0, 3);  // never flows down
  EXPECT_EQ(child.BackgroundColor, 0);

  // Without a parent the object starts from its own defaults.
  TCharsetAttributes fresh(nullptr);
  EXPECT_EQ(fresh.Parent, nullptr);
  EXPECT_EQ(fresh.PaintColor, 3);
  EXPECT_EQ(fresh.D023, 2);
}

}  // namespace

// The scratch planes take memory only once written, and behave as plain planes all along.
TEST(Document, ScratchPlanesReadAsZerosUntilWrittenAndCopyApart) {
  TLazyPlane plane;
  // Reading through a const reference picks the const access, which cannot be used to write, so
  // the plane is still unwritten when it is compared with zeros.
  const TLazyPlane& reader = plane;
  EXPECT_EQ(reader[100], 0);
  EXPECT_EQ(plane, TPixelPlane{});
  plane.fill(0);
  EXPECT_EQ(plane, TPixelPlane{});

  TPixelPlane ones;
  ones.fill(1);
  plane = ones;
  EXPECT_EQ(plane, ones);
  const TLazyPlane copy = plane;
  plane[100] = 0;
  EXPECT_EQ(copy, ones);  // a copy holds its own pixels
  EXPECT_EQ(reader[100], 0);
  TLazyPlane empty;
  plane = empty;  // an empty plane assigned clears
  EXPECT_EQ(plane, TPixelPlane{});
  TPixelPlane out = copy;
  EXPECT_EQ(out, ones);
}
