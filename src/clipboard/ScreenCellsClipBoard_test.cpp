#include "clipboard/ScreenCellsClipBoard.h"

#include <gtest/gtest.h>

#include "document/ScreenEdit.h"

namespace {

void Number(TCharScreen& s) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.At(x, y) = {uint8_t(x + 16 * y), uint8_t((x + y) & 15)};
}

// A block copied from one screen goes through the payload and lands in another, clipped at its
// edge; a cut leaves the fill behind.
TEST(ScreenCellsClipBoard, CutCopyAndPasteThroughThePayload) {
  TCharsetDocument from;
  NewScreen(from, 6, 4);
  Number(*from.Screen);
  TScreenCellsClipBoard clip;
  ASSERT_TRUE(clip.CutFrom(from, {4, 3, 1, 2}, {0, 1}));  // corners in any order
  EXPECT_EQ(clip.Block().Width(), 4);
  EXPECT_EQ(clip.Block().Height(), 2);
  EXPECT_EQ(clip.Block().At(0, 0), (TScreenCell{1 + 32, 3}));
  EXPECT_EQ(from.Screen->At(2, 3), (TScreenCell{0, 1}));
  EXPECT_EQ(from.Screen->At(5, 3), (TScreenCell{5 + 48, 8}));
  EXPECT_EQ(clip.RenderBitmap().Width, 32);

  const std::vector<uint8_t> payload = EncodePayload(clip);
  TScreenCellsClipBoard other;
  DecodePayload(other, payload.data(), payload.size());
  TCharsetDocument to;
  NewScreen(to, 3, 3);
  to.ClearModified();
  ASSERT_TRUE(other.PasteAt(to, 1, 2));
  EXPECT_EQ(to.Screen->At(1, 2), (TScreenCell{33, 3}));
  EXPECT_EQ(to.Screen->At(2, 2), (TScreenCell{34, 4}));
  EXPECT_EQ(to.Screen->At(0, 2), TScreenCell{});
  EXPECT_TRUE(to.Modified());

  TCharsetDocument none;
  EXPECT_FALSE(clip.CopyFrom(none, {0, 0, 1, 1}));
  EXPECT_FALSE(clip.PasteAt(none, 0, 0));
}

// A whole screen of the largest size fits, far beyond what a charset payload may be.
TEST(ScreenCellsClipBoard, AWholeLargeScreenFitsAndDamagedCellsAreRefused) {
  TCharsetDocument doc;
  NewScreen(doc, 1024, 1024);
  doc.Screen->At(1023, 1023) = {9, 9};
  TScreenCellsClipBoard clip;
  ASSERT_TRUE(clip.CopyFrom(doc, {0, 0, 1023, 1023}));
  EXPECT_EQ(clip.RenderBitmap().Width, 2048) << "the picture stops at 256 cells";
  EXPECT_EQ(clip.RenderBitmap().Width, 2048) << "the picture stops at 256 cells";
  const std::vector<uint8_t> payload = EncodePayload(clip);
  TScreenCellsClipBoard other;
  DecodePayload(other, payload.data(), payload.size());
  EXPECT_EQ(other.Block().At(1023, 1023), (TScreenCell{9, 9}));

  TScreenCellsClipBoard small;
  NewScreen(doc, 2, 1);
  ASSERT_TRUE(small.CopyFrom(doc, {0, 0, 1, 0}));
  std::vector<uint8_t> damaged = EncodePayload(small);
  // The last byte is the second cell's color: beyond 15 it is no C64 color.
  auto at = std::find(damaged.rbegin(), damaged.rend(), uint8_t(14));
  ASSERT_NE(at, damaged.rend());
  *at = 16;
  try {
    DecodePayload(other, damaged.data(), damaged.size());
    ADD_FAILURE() << "damaged cells taken";
  } catch (const EClipboardPayload& e) {
    EXPECT_STREQ(e.what(),
                 "The clipboard holds no usable character data or picture: its screen cells are "
                 "damaged (A color RAM value of this file's screen is not a C64 color)");
  }
  EXPECT_EQ(other.Block().Width(), 1024) << "a refused payload changes nothing";
}

}  // namespace
