// The viewer programs run on the test 6502: the simple viewer as it always was, and the ECM
// viewer, whose screen the VIC-II model shows as the charset window does.
#include "transfer/EcmViewer.h"

#include <gtest/gtest.h>

#include <random>

#include "render/CellLook.h"
#include "testing/Mos6502.h"
#include "testing/VicModel.h"
#include "transfer/SimpleViewer.h"

namespace {

TMos6502 Ran(const std::vector<uint8_t>& prg) {
  TMos6502 cpu;
  cpu.Memory[0xD011] = 0x1B;  // as the C64 starts: text, 25 rows, no ECM
  cpu.Memory[0xD016] = 0xD8;  // multicolor bit set, so the ECM viewer must clear it
  cpu.Memory[0xD018] = 0x15;
  cpu.LoadPrg(prg);
  EXPECT_TRUE(cpu.Call(kEcmViewerStart)) << cpu.Failure;
  return cpu;
}

void RandomDocument(TCharsetDocument& doc, unsigned seed) {
  std::mt19937 random(seed);
  for (auto& b : doc.PixelPlane) b = random() & 1;
  for (auto& c : doc.ColorRAM) c = uint8_t(random() % 16);
  for (int slot : {0, 1, 2, kD024Slot}) doc.SetSlotColor(slot, uint8_t(random() % 16));
}

TEST(ViewerOn6502, TheSimpleViewerInstallsTheSetAndMulticolorAsEver) {
  TCharsetDocument doc;
  RandomDocument(doc, 1);
  doc.Multicolor = true;
  TMos6502 cpu = Ran(BuildSimpleViewer(doc));
  const TCharsetBytes bytes = doc.PackCharset();
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), cpu.Memory.begin() + 0x3800));
  EXPECT_EQ(cpu.Memory[0xD018], 0x1E);
  EXPECT_EQ(cpu.Memory[0xD016] & 0x10, 0x10);
  EXPECT_EQ(cpu.Memory[0xD011], 0x1B);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(cpu.Memory[0xD021 + k], doc.SlotColor(k)) << k;
}

TEST(ViewerOn6502, TheEcmViewerShowsTheDisplayAsTheCharsetWindowDoes) {
  for (TCharsetViewMode mode : {csvm1x1, csvm2x2}) {
    TCharsetDocument doc;
    RandomDocument(doc, 2 + mode);
    doc.SetViewMode(mode);
    doc.SetEcm(true);
    TMos6502 cpu = Ran(BuildSimpleViewer(doc));
    EXPECT_EQ(cpu.Memory[0xD011], 0x5B) << "bit 6 set, the rest kept";
    EXPECT_EQ(cpu.Memory[0xD016] & 0x10, 0) << "no multicolor";
    EXPECT_EQ(cpu.Memory[0xD018], 0x1E) << "the set at $3800";
    const std::array<uint8_t, 4> backgrounds = {cpu.Memory[0xD021], cpu.Memory[0xD022],
                                                cpu.Memory[0xD023], cpu.Memory[0xD024]};
    EXPECT_EQ(backgrounds, (std::array<uint8_t, 4>{doc.SlotColor(0), doc.SlotColor(1),
                                                   doc.SlotColor(2), doc.D024}));
    TCharsetBytes installed;
    std::copy_n(cpu.Memory.begin() + 0x3800, kCharsetSize, installed.begin());
    EXPECT_EQ(installed, doc.PackCharset());
    // What the VIC-II makes of that memory, cell by cell, is the charset window's picture.
    int wrong = 0;
    for (int dy = 0; dy < kDisplayHeight; ++dy)
      for (int dx = 0; dx < kDisplayWidth; ++dx) {
        const int cell = 40 * (dy / 8) + dx / 8;
        wrong += VicEcmPixel(installed, cpu.Memory[0x0400 + cell], cpu.Memory[0xD800 + cell],
                             backgrounds, dx, dy) != DisplayColor(doc, dx, dy);
      }
    EXPECT_EQ(wrong, 0) << "view mode " << int(mode);
  }
}

}  // namespace
