/*
 * Checks that changing the view mode rearranges the stored characters while the picture stays the
 * same. Documents are filled with traceable bytes, remapped with RemapTo and, where the display is
 * compared, switched with SetViewMode afterwards. One test follows single characters to their new
 * codes, another goes through the mode pairs and back, and the rest cover the cases where nothing
 * may change or be marked.
 */
#include "editing/Remap.h"

#include <gtest/gtest.h>

#include <memory>

#include "render/CellLook.h"

namespace {

// Every character carries its own code in its first byte, so moved characters can be traced.
std::unique_ptr<TCharsetDocument> TracedDoc(TCharsetViewMode mode) {
  auto doc = std::make_unique<TCharsetDocument>();
  TCharsetBytes bytes;
  // Eight bytes per character: the first is the code i / 8, the other seven a varying filler cut
  // to 8 bits.
  for (int i = 0; i < kCharsetSize; ++i) bytes[i] = uint8_t(i % 8 == 0 ? i / 8 : i * 29 + 7);
  doc->UnpackCharset(bytes);
  doc->SetViewMode(mode);
  return doc;
}

uint8_t CodeAt(const TCharsetDocument& doc, int character) {
  return doc.PackCharset()[8 * character];
}

// In 2x2 the cell to the right of character 0 shows 64 and the one below it 128. So 1, which 1x1
// shows on the right, moves to 64, and 32, which starts the second row, moves to 128. Character 2
// begins the next block and becomes 1.
TEST(RemapTo, CharactersMoveToTheCodeTheTargetShowsInTheirCell) {
  const struct {
    TCharsetViewMode from, to;
    int character, movedTo;
  } cases[] = {
      {csvm1x1, csvm2x2, 1, 64},  {csvm1x1, csvm2x2, 32, 128},  {csvm1x1, csvm2x2, 2, 1},
      {csvm1x1, csvm2x2, 0, 0},   {csvm1x1, csvm2x2, 255, 255}, {csvm1x1, csvm1x2, 32, 128},
      {csvm1x1, csvm1x2, 64, 32}, {csvm1x1, csvm2x1, 1, 128},   {csvm2x2, csvm1x1, 64, 1},
  };
  for (const auto& c : cases) {
    auto doc = TracedDoc(c.from);
    RemapTo(*doc, c.to);
    EXPECT_EQ(doc->ViewMode(), c.from) << "the caller switches the mode";
    EXPECT_EQ(CodeAt(*doc, c.movedTo), c.character)
        << int(c.from) << " -> " << int(c.to) << ": " << c.character;
  }
}

TEST(RemapTo, AllModePairsKeepTheDisplayAndRoundTrip) {
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      if (a == b) continue;
      const auto from = TCharsetViewMode(a), to = TCharsetViewMode(b);
      auto doc = TracedDoc(from);
      // Multicolor and one colored cell make the comparison cover pairs and colors, not just
      // single bits.
      doc->Multicolor = true;
      doc->ColorRAM[CellIndex(3, 1)] = 9;
      const TCharsetBytes original = doc->PackCharset();
      std::array<uint8_t, kPlaneSize> shown;
      for (int dx = 0; dx < kDisplayWidth; ++dx)
        for (int dy = 0; dy < kDisplayHeight; ++dy)
          shown[dx * kDisplayHeight + dy] = DisplayColor(*doc, dx, dy);

      // Must run before SetViewMode: RemapTo reads the current mode as its source and returns at
      // once when that already equals the target.
      RemapTo(*doc, to);
      doc->SetViewMode(to);
      // Without this check a RemapTo that moved nothing could go unnoticed.
      EXPECT_NE(doc->PackCharset(), original) << a << " -> " << b;
      EXPECT_EQ(doc->BackupPlane, doc->PixelPlane);
      // Gathered into one flag, so a wrong map gives one failure and not one per pixel.
      bool same = true;
      for (int dx = 0; dx < kDisplayWidth; ++dx)
        for (int dy = 0; dy < kDisplayHeight; ++dy)
          same = same && DisplayColor(*doc, dx, dy) == shown[dx * kDisplayHeight + dy];
      EXPECT_TRUE(same) << a << " -> " << b << ": the display changed";

      RemapTo(*doc, from);
      doc->SetViewMode(from);
      EXPECT_EQ(doc->PackCharset(), original) << a << " -> " << b << " -> " << a;
    }
}

TEST(RemapTo, TheCurrentModeChangesNothing) {
  auto doc = TracedDoc(csvm2x1);
  // A marker: the early return has to come before the backup plane is cleared.
  doc->BackupPlane.fill(1);
  const TPixelPlane before = doc->PixelPlane;
  RemapTo(*doc, csvm2x1);
  EXPECT_EQ(doc->PixelPlane, before);
  EXPECT_EQ(doc->BackupPlane[100], 1);
  EXPECT_FALSE(doc->Modified());
}

TEST(RemapTo, MarksModifiedOnlyWhenStoredBytesChange) {
  auto doc = TracedDoc(csvm1x1);
  doc->FillColorRAM(4);
  RemapTo(*doc, csvm1x2);
  EXPECT_TRUE(doc->Modified());
  EXPECT_EQ(doc->ColorRAM[17], 4);

  // With all pixels clear, every arrangement stores the same bytes, so there is nothing to mark.
  auto empty = std::make_unique<TCharsetDocument>();
  RemapTo(*empty, csvm2x2);
  EXPECT_FALSE(empty->Modified());
}

}  // namespace
