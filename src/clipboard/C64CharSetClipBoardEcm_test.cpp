// The clipboard in extended color mode: a picture copied from an ECM document (as the desktop
// puts it on the system clipboard) pastes back into one with the same backgrounds as the same
// characters and colors.
#include <gtest/gtest.h>

#include <random>

#include "clipboard/C64CharSetClipBoard.h"
#include "render/CellLook.h"
#include "transfer/BitmapImport.h"

namespace {

void EcmDocument(TCharsetDocument& doc) {
  std::mt19937 random(9);
  for (auto& b : doc.PixelPlane) b = random() & 1;
  for (int slot : {0, 1, 2, kD024Slot}) doc.SetSlotColor(slot, uint8_t(slot == 0 ? 6 : 2 * slot));
  for (int i = 0; i < kCellCount; ++i) doc.ColorRAM[i] = uint8_t(i % 2 ? 1 : 7);
  doc.SetViewMode(csvm2x1);
  doc.SetEcm(true);
}

TEST(ClipboardEcm, TheCopiedPictureOfAnEcmSetPastesBackAsItsCharacters) {
  TCharsetDocument source, target;
  EcmDocument(source);
  EcmDocument(target);
  target.PixelPlane.fill(0);
  target.ColorRAM.fill(3);
  TC64CharSetClipBoard clip;
  ASSERT_TRUE(clip.TakePicture(target, RenderDisplay(source)));
  clip.PasteAt(target, 0, 0);
  for (int dy = 0; dy < kDisplayHeight; ++dy)
    for (int dx = 0; dx < kDisplayWidth; ++dx)
      ASSERT_EQ(DisplayColor(target, dx, dy), DisplayColor(source, dx, dy)) << dx << "," << dy;
}

}  // namespace
