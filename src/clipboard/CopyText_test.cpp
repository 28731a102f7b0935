/*
 * Draws typed text with a document's own characters and follows it to the clipboard fields, the
 * picture and the payload. GlyphDocument gives each of the 256 characters a pattern that encodes
 * its number, so ExpectGlyphAt can tell from the pixels which character stands in a cell. Tests
 * that care about the put itself attach a TMemoryClipboard, which records what the content looked
 * like during the call; the others read Bits, Cells and the spans afterwards.
 */
#include "clipboard/CopyText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Keeps the last put and counts them, so a test can also show that no put took place.
struct TMemoryClipboard : ISystemClipboard {
  bool HasFormat() override { return Writes > 0; }
  void WriteContent(const IGlyphorixClipboard& content) override {
    // The cast holds because only TC64CharSetClipBoard objects are put here. FromText has to be
    // read now, since it is switched off again when the put ends.
    const auto& clip = static_cast<const TC64CharSetClipBoard&>(content);
    FromText = clip.FromText;
    Picture = content.RenderBitmap();
    Payload = EncodePayload(content);
    ++Writes;
  }
  bool ReadContent(IGlyphorixClipboard& content) override {
    // Needs an earlier put, as Payload is empty until then.
    DecodePayload(content, Payload.data(), Payload.size());
    return true;
  }
  int Writes = 0;
  bool FromText = false;
  TRgbImage Picture;
  std::vector<uint8_t> Payload;
};

// Every character gets its own pattern, its code in binary along the top row and a frame.
uint8_t Glyph(int code, int i, int j) {
  // The top row goes before the frame, highest bit at the left: code 65 sets pixels 1 and 7. Left,
  // right and bottom edges are the same in each glyph, so the top row alone tells them apart.
  if (j == 0) return (code >> (7 - i)) & 1;
  return i == 0 || i == 7 || j == 7;
}

std::unique_ptr<TCharsetDocument> GlyphDocument() {
  auto doc = std::make_unique<TCharsetDocument>();
  for (int code = 0; code < 256; ++code)
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j)
        doc->SetBit(8 * (code % 32) + i, 8 * (code / 32) + j, Glyph(code, i, j));
  // 9 differs from the 1 that copied text gets, so color taken from the document by mistake would
  // show. It is also above 7, which makes the cells multicolor under the C64 color RAM rule.
  doc->FillColorRAM(9);
  doc->ClearModified();
  return doc;
}

// The glyph of `code` stands in the content's cell (column, row).
void ExpectGlyphAt(const TC64CharSetClipBoard& clip, int code, int column, int row) {
  // A failed ASSERT_EQ leaves only this helper; the calling test goes on with its next line.
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      ASSERT_EQ(clip.Bits[PlaneIndex(8 * column + i, 8 * row + j)], Glyph(code, i, j))
          << "code " << code << " at cell " << column << "," << row;
}

TEST(CopyTextTest, AsciiToScreenCode) {
  struct {
    char in;
    int out;
  } cases[] = {{'@', 0},  {'a', 1},  {'b', 2},   {'z', 26}, {'{', 27},      {'[', 91},
               {'A', 65}, {'`', 96}, {'|', 124}, {' ', 32}, {'\xE9', 0xE9}, {'\0', 0}};
  // The table has both ends of the mapped range, 97 and 123, and their neighbors 96 and 124, which
  // stay. 0xE9 must come out as 233 even where char is signed.
  for (const auto& c : cases) EXPECT_EQ(AsciiToScreenCode(c.in), c.out) << c.in;
}

TEST(CopyTextTest, TwoCapitalsSideBySide) {
  auto doc = GlyphDocument();
  TMemoryClipboard system;
  TC64CharSetClipBoard clip(&system);
  CopyTextToClipboard(clip, doc.get(), "AB");
  ExpectGlyphAt(clip, 65, 0, 0);
  ExpectGlyphAt(clip, 66, 1, 0);
  EXPECT_EQ(clip.SpanX, 15);
  EXPECT_EQ(clip.SpanY, 7);
  EXPECT_EQ(clip.CellsWide, 2);
  EXPECT_EQ(clip.CellsHigh, 1);
  // The fill covers all 256 cells, not just the two with text.
  for (uint8_t c : clip.Cells) ASSERT_EQ(c, 1);
  // Rendered from Bits during the put, then back to normal.
  ASSERT_EQ(system.Writes, 1);
  EXPECT_TRUE(system.FromText);
  EXPECT_FALSE(clip.FromText);
  EXPECT_EQ(clip.RenderGrid, nullptr);
  EXPECT_FALSE(doc->Modified());
}

TEST(CopyTextTest, ThePictureIsTheWholeDisplayInWhiteOnTheBackground) {
  auto doc = GlyphDocument();
  doc->GlobalBackgroundColor = 6;
  TMemoryClipboard system;
  TC64CharSetClipBoard clip(&system);
  CopyTextToClipboard(clip, doc.get(), "A");
  ASSERT_EQ(system.Picture.Width, 256);
  ASSERT_EQ(system.Picture.Height, 64);
  // For text the picture is the full display, unlike a copied rectangle, so a position in it is
  // also a position in Bits.
  EXPECT_EQ(system.Picture.At(0, 7), PaletteColor(1));  // the frame of the glyph
  EXPECT_EQ(system.Picture.At(3, 3), PaletteColor(6));
  EXPECT_EQ(system.Picture.At(100, 40), PaletteColor(6));  // no text there
}

TEST(CopyTextTest, UnderTheC64ColorRuleEachGlyphShowsInItsOwnCellsKind) {
  auto doc = GlyphDocument();
  doc->Multicolor = true;
  doc->C64ColorRule = true;
  doc->GlobalBackgroundColor = 6;
  doc->ColorRAM[CellIndex(65 % 32, 65 / 32)] = 5;  // "A" in a hi-res cell, "B" stays multicolor
  TMemoryClipboard system;
  TC64CharSetClipBoard clip(&system);
  CopyTextToClipboard(clip, doc.get(), "AB");
  EXPECT_EQ(clip.Cells[CellIndex(0, 0)], 5);
  EXPECT_EQ(clip.Cells[CellIndex(1, 0)], 9);
  // No glyph was laid here, so the cell keeps the white it was filled with.
  EXPECT_EQ(clip.Cells[CellIndex(2, 0)], 1);
  // "A" = 01000001 along its top row at full resolution in 5; "B" = 01000010 in pairs %01 %00 %00
  // %10, $D022 (1) and $D023 (2) on the background 6.
  const uint8_t top[16] = {6, 5, 6, 6, 6, 6, 6, 5, 1, 1, 6, 6, 6, 6, 2, 2};
  for (int x = 0; x < 16; ++x) EXPECT_EQ(system.Picture.At(x, 0), PaletteColor(top[x])) << x;

  doc->C64ColorRule = false;  // without the rule the text stays white in every cell
  // Same content object again: the 5 and 9 of the first copy must not survive in Cells.
  CopyTextToClipboard(clip, doc.get(), "AB");
  for (uint8_t c : clip.Cells) ASSERT_EQ(c, 1);
}

TEST(CopyTextTest, LowerCaseAndAtSignMapToTheFirstScreenCodes) {
  auto doc = GlyphDocument();
  TC64CharSetClipBoard clip;
  CopyTextToClipboard(clip, doc.get(), "ab");
  ExpectGlyphAt(clip, 1, 0, 0);
  ExpectGlyphAt(clip, 2, 1, 0);
  CopyTextToClipboard(clip, doc.get(), "@");
  ExpectGlyphAt(clip, 0, 0, 0);
  EXPECT_EQ(clip.SpanX, 7);
  // Row 7 was the solid bottom edge of "b", so pixels left over from the first copy would be seen
  // here.
  for (int x = 8; x < 16; ++x) EXPECT_EQ(clip.Bits[PlaneIndex(x, 7)], 0);  // "b" is gone
}

TEST(CopyTextTest, TheThirtyThirdCharacterStartsTheSecondRow) {
  auto doc = GlyphDocument();
  TC64CharSetClipBoard clip;
  std::string text(32, 'A');
  // "q" is byte 113 and becomes 113 - 96 = 17. The 32 characters before it fill columns 0..31 of
  // the first row.
  text += 'q';
  CopyTextToClipboard(clip, doc.get(), text);
  ExpectGlyphAt(clip, 65, 31, 0);
  ExpectGlyphAt(clip, 17, 0, 1);
  EXPECT_EQ(clip.SpanX, 255);
  // The last row used is 1, so the height is (1 + 1) * 8 = 16 pixels. The width stays at the
  // widest row.
  EXPECT_EQ(clip.SpanY, 15);
  EXPECT_EQ(clip.CellsHigh, 2);
}

TEST(CopyTextTest, TextBeyondEightRowsIsDropped) {
  auto doc = GlyphDocument();
  TC64CharSetClipBoard clip;
  std::string text;
  for (int i = 0; i < 256; ++i) text += char(i);
  // The 257th character would start row 8. The loop stops before counting it, so the spans stay at
  // 255 and 63.
  text += 'Z';
  CopyTextToClipboard(clip, doc.get(), text);
  EXPECT_EQ(clip.SpanX, 255);
  EXPECT_EQ(clip.SpanY, 63);
  EXPECT_EQ(clip.CellsWide, 32);
  EXPECT_EQ(clip.CellsHigh, 8);
  ExpectGlyphAt(clip, 1, 1, 0);     // byte 1 stays 1
  ExpectGlyphAt(clip, 0, 0, 2);     // byte 64 ("@") becomes screen code 0
  ExpectGlyphAt(clip, 1, 1, 3);     // byte 97 ("a") becomes 1
  ExpectGlyphAt(clip, 255, 31, 7);  // the 256th character fills the last cell
}

TEST(CopyTextTest, InViewMode2x2EachCharacterIsABlock) {
  auto doc = GlyphDocument();
  doc->SetViewMode(csvm2x2);
  TMemoryClipboard system;
  TC64CharSetClipBoard clip(&system);
  // Block 1 is display cells (2..3, 0..1): characters 1, 65, 129, 193.
  CopyTextToClipboard(clip, doc.get(), "aA");
  // Each block is two cells wide and high, so two of them take 32 x 16 pixels.
  EXPECT_EQ(clip.SpanX, 31);
  EXPECT_EQ(clip.SpanY, 15);
  ExpectGlyphAt(clip, 1, 0, 0);
  ExpectGlyphAt(clip, 65, 1, 0);
  ExpectGlyphAt(clip, 129, 0, 1);
  ExpectGlyphAt(clip, 193, 1, 1);
  // "A" (65) lies beyond the 64 blocks: background.
  for (int x = 16; x < 32; ++x)
    for (int y = 0; y < 16; ++y) ASSERT_EQ(clip.Bits[PlaneIndex(x, y)], 0);

  std::string many(70, 'a');  // 16 blocks a row, four rows at most
  // 16 * 4 = 64 blocks fit and the last six are dropped.
  CopyTextToClipboard(clip, doc.get(), many);
  EXPECT_EQ(clip.SpanX, 255);
  EXPECT_EQ(clip.SpanY, 63);
  // The last block begins at cell (30, 6), with character 1 as its top-left part.
  ExpectGlyphAt(clip, 1, 30, 6);
}

TEST(CopyTextTest, EmptyTextOrNoDocumentLeavesTheClipboardAlone) {
  auto doc = GlyphDocument();
  TMemoryClipboard system;
  TC64CharSetClipBoard clip(&system);
  // Markers: Reset would set SpanX to 0 and clear Bits, so they show that the call returned before
  // it.
  clip.SpanX = 40;
  clip.Bits[5] = 1;
  CopyTextToClipboard(clip, doc.get(), "");
  CopyTextToClipboard(clip, nullptr, "AB");
  EXPECT_EQ(system.Writes, 0);
  EXPECT_EQ(clip.SpanX, 40);
  EXPECT_EQ(clip.Bits[5], 1);
}

TEST(CopyTextTest, PastingCopiedTextGivesTheTextBlockInWhite) {
  auto doc = GlyphDocument();
  TMemoryClipboard system;
  TC64CharSetClipBoard clip(&system);
  CopyTextToClipboard(clip, doc.get(), "AB");
  auto target = std::make_unique<TCharsetDocument>();
  target->FillColorRAM(4);
  TC64CharSetClipBoard reader(&system);
  // The fetch takes the payload, two cells by one, and not the 256 x 64 picture that was put with
  // it. That is why cell (3, 1) below keeps its color 4.
  ASSERT_TRUE(reader.Fetch(*target));
  reader.PasteAt(*target, 8, 8);
  EXPECT_EQ(target->ColorRAM[CellIndex(1, 1)], 1);
  EXPECT_EQ(target->ColorRAM[CellIndex(2, 1)], 1);
  EXPECT_EQ(target->ColorRAM[CellIndex(3, 1)], 4);
  EXPECT_EQ(target->GetBit(8 + 8, 8 + 7), 1);  // frame of "B"
}

}  // namespace
