// Painting in extended color mode: the four banks of the display share the 64 images, a pixel is
// set (slot 3) or clear (any background slot), and the picker tells the cell's background; a
// remap moves the stored characters as outside ECM.
#include <gtest/gtest.h>

#include "editing/FloodFill.h"
#include "editing/Painting.h"
#include "editing/Remap.h"

namespace {

// Display x of column `col` of bank `bank` in the 1x1 view: bank b holds codes 64b..64b+63 in
// cell rows 2b and 2b + 1.
int BankX(int col) {
  return 8 * col;
}
int BankY(int bank, int row) {
  return 8 * (2 * bank + row);
}

TEST(PaintingEcm, PaintingInAnyBankEditsTheImageEveryBankShows) {
  for (int bank = 0; bank < 4; ++bank) {
    TCharsetDocument doc;
    doc.SetEcm(true);
    // Character 37 (row 1, column 5 of its bank) at its pixel (2, 3).
    PaintPoint(doc, BankX(5) + 2, BankY(bank, 1) + 3, 3, ppNormal, true);
    EXPECT_EQ(doc.PixelPlane[PlaneIndex(8 * 5 + 2, 8 + 3)], 1) << "bank " << bank;
    for (int other = 0; other < 4; ++other)
      EXPECT_EQ(doc.GetBit(BankX(5) + 2, BankY(other, 1) + 3), 1)
          << "painted in bank " << bank << ", seen in bank " << other;
    EXPECT_EQ(doc.PixelPlane[PlaneIndex(8 * 5 + 2, 8 * (2 * bank + 1) + 3)], bank == 0)
        << "characters 64..255 are left alone";
  }
}

TEST(PaintingEcm, OnlySlotThreeSetsAndThePickerNamesTheBackground) {
  TCharsetDocument doc;
  doc.SetEcm(true);
  const struct {
    uint8_t slot;
    uint8_t bit;
  } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {kD024Slot, 0}};
  for (const auto& c : cases) {
    doc.PixelPlane[PlaneIndex(9, 0)] = 1 - c.bit;
    PaintPoint(doc, 9, BankY(2, 0), c.slot, ppNormal, true);
    EXPECT_EQ(doc.PixelPlane[PlaneIndex(9, 0)], c.bit) << "slot " << int(c.slot);
  }
  doc.PixelPlane[PlaneIndex(9, 0)] = 0;
  for (int bank = 0; bank < 4; ++bank)
    EXPECT_EQ(PickColor(doc, 9, BankY(bank, 0)), bank == 3 ? kD024Slot : bank) << bank;
  doc.PixelPlane[PlaneIndex(9, 0)] = 1;
  EXPECT_EQ(PickColor(doc, 9, BankY(3, 0)), 3);
}

TEST(RemapEcm, TheStoredCharactersMoveAsTheyDoOutsideEcm) {
  TCharsetDocument plain, ecm;
  for (int i = 0; i < kPlaneSize; ++i)
    plain.PixelPlane[size_t(i)] = ecm.PixelPlane[size_t(i)] = uint8_t((i * 7 + i / 64) % 3 == 0);
  ecm.SetEcm(true);
  RemapTo(plain, csvm2x2);
  RemapTo(ecm, csvm2x2);
  EXPECT_EQ(ecm.PixelPlane, plain.PixelPlane);
}

}  // namespace

namespace {

// A fill follows what the display shows: the backgrounds differ by bank, so a fill of bank 0's
// background stops at its edge, and the images it sets show in every bank.
TEST(FloodFillEcm, AFillOfOneBanksBackgroundSetsTheImagesEveryBankShows) {
  TCharsetDocument doc;
  for (int slot : {0, 1, 2, kD024Slot}) doc.SetSlotColor(slot, uint8_t(slot + 4));
  doc.SetEcm(true);
  TBrushParams params;
  params.Color = 3;
  FloodFill(doc, 3, 3, params);
  for (int c = 0; c < 64; ++c)
    for (int i = 0; i < 64; ++i)
      ASSERT_EQ(doc.PixelPlane[PlaneIndex(8 * (c % 32) + i % 8, 8 * (c / 32) + i / 8)], 1) << c;
  for (int c = 64; c < 256; ++c)
    ASSERT_EQ(doc.PixelPlane[PlaneIndex(8 * (c % 32), 8 * (c / 32))], 0) << c;
}

}  // namespace
