/*
 * Takes the character set clipboard from clamping and copying through the four pastes to the
 * payload and the picture. Many tests fill a document, copy a rectangle, paste it into a second
 * document and compare pixels, color RAM or the modified flag. Where a system clipboard is needed,
 * the content is given a TMemoryClipboard, which a copy or cut fills at once, and a second content
 * on the same TMemoryClipboard can then fetch the payload. Other tests look at the content's
 * fields alone, or set them by hand to get a content of one pixel or one pair.
 */
#include "clipboard/C64CharSetClipBoard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using TRect = TC64CharSetClipBoard::TRect;

// A system clipboard in memory: what WriteContent placed, read back by ReadContent.
struct TMemoryClipboard : ISystemClipboard {
  bool HasFormat() override { return Holds; }
  void WriteContent(const IGlyphorixClipboard& content) override {
    // Picture and payload are both made inside this call, because the content's RenderGrid is set
    // only while the put lasts; rendered later, the picture would be empty.
    Picture = content.RenderBitmap();
    Payload = EncodePayload(content);
    Holds = true;
    ++Writes;
  }
  bool ReadContent(IGlyphorixClipboard& content) override {
    // Before the first write the content stays as it is and the caller gets false.
    if (!Holds) return false;
    DecodePayload(content, Payload.data(), Payload.size());
    return true;
  }
  bool Holds = false;
  int Writes = 0;
  std::vector<uint8_t> Payload;
  TRgbImage Picture;
};

// A pixel pattern with no period that lines up with cells.
uint8_t Pattern(int x, int y) {
  // Along row 0 this sets x = 0, 5, 10 and so on. Five shares no factor with the cell width of 8,
  // so a copy that is off by a pixel or a cell shows up as a difference.
  return uint8_t((x * 7 + y * 3 + x * y) % 5 == 0);
}

// Mode 0 plain, 1 Over, 2 Under, 3 XOR, numbered as the paste commands number them.
void Paste(const TC64CharSetClipBoard& clip, TCharsetDocument& doc, int mode, int x, int y,
           int pixelWidth) {
  // Modes 0 and 3 take no pixel width, so pixelWidth matters only for Over and Under.
  if (mode == 0) clip.PasteAt(doc, x, y);
  if (mode == 1) clip.PasteOver(doc, x, y, pixelWidth);
  if (mode == 2) clip.PasteUnder(doc, x, y, pixelWidth);
  if (mode == 3) clip.PasteXOR(doc, x, y);
}

std::unique_ptr<TCharsetDocument> PatternDocument() {
  auto doc = std::make_unique<TCharsetDocument>();
  for (int x = 0; x < kDisplayWidth; ++x)
    for (int y = 0; y < kDisplayHeight; ++y) doc->SetBit(x, y, Pattern(x, y));
  // The index runs down the columns, eight cells each, so cell (2, 1) has index 17 and color 1.
  // Neighboring cells differ, which exposes swapped rows and columns.
  for (int i = 0; i < kCellCount; ++i) doc->ColorRAM[i] = uint8_t(i % 16);
  // Filling the document is not an edit the tests want to see; they start with the modified flag
  // off.
  doc->ClearModified();
  return doc;
}

TEST(C64CharSetClipBoardTest, ClampRectKeepsTheRectangleInsideTheDisplay) {
  struct {
    TRect in, out;
  } cases[] = {
      {{8, 8, 15, 15}, {8, 8, 15, 15}},
      {{-5, -5, 300, 100}, {0, 0, 255, 63}},
      {{10, 10, 5, 5}, {5, 10, 5, 10}},  // reversed: left moves to right, bottom to top
      {{300, 70, 400, 80}, {255, 63, 255, 63}},
  };
  // The last case lies wholly outside and still gives a rectangle of one pixel, so a clamped
  // rectangle is never empty.
  for (const auto& c : cases) EXPECT_EQ(TC64CharSetClipBoard::ClampRect(c.in), c.out);
}

TEST(C64CharSetClipBoardTest, CopyOfOneCellGivesSpansSevenAndA264ByteCellsNode) {
  auto doc = PatternDocument();
  TMemoryClipboard system;
  TC64CharSetClipBoard clip(&system);
  // Columns 16..23 and rows 8..15 are exactly cell (2, 1). Spans are width and height less one,
  // hence 7 and 7.
  clip.CopyFrom(*doc, {16, 8, 23, 15});
  EXPECT_EQ(clip.SpanX, 7);
  EXPECT_EQ(clip.SpanY, 7);
  EXPECT_EQ(clip.CellsWide, 1);
  EXPECT_EQ(clip.CellsHigh, 1);
  EXPECT_EQ(clip.Cells[0], doc->ColorRAM[CellIndex(2, 1)]);
  // Content pixels count from the copied corner: (3, 5) is the display pixel (16 + 3, 8 + 5) =
  // (19, 13).
  EXPECT_EQ(clip.Bits[PlaneIndex(3, 5)], Pattern(19, 13));
  ASSERT_EQ(system.Writes, 1);
  EXPECT_EQ(clip.RenderGrid, nullptr);

  TMemoryStream in(system.Payload);
  TCompoundReader reader;
  reader.LoadFromStream(in);
  reader.Select("cells");
  EXPECT_EQ(reader.CurrentStream()->Size(), 264u);
  // Records in bucket order: "size", then "cells", then "bits".
  const std::vector<uint8_t>& p = system.Payload;
  // The offsets below follow from the node sizes. "size" ends at 8 and "cells" starts at 22: 8
  // bytes of data and 6 of framing. "cells" ends at 27 and "bits" starts at 297: 264 bytes of data
  // and again 6 of framing. A change to the record format moves these numbers.
  ASSERT_EQ(p.size(), 16690u);
  EXPECT_EQ(std::string(p.begin() + 4, p.begin() + 8), "size");
  EXPECT_EQ(std::string(p.begin() + 22, p.begin() + 27), "cells");
  EXPECT_EQ(std::string(p.begin() + 297, p.begin() + 301), "bits");
  // The picture other programs get is exactly the copied rectangle.
  EXPECT_EQ(system.Picture.Width, 8);
  EXPECT_EQ(system.Picture.Height, 8);
}

TEST(C64CharSetClipBoardTest, CopyOfTheWholeSetTakesEveryPixelAndCell) {
  auto doc = PatternDocument();
  TC64CharSetClipBoard clip;
  clip.CopyFrom(*doc, {0, 0, 255, 63});
  EXPECT_EQ(clip.SpanX, 255);
  EXPECT_EQ(clip.SpanY, 63);
  EXPECT_EQ(clip.CellsWide, 32);
  EXPECT_EQ(clip.CellsHigh, 8);
  // Bits holds display pixels and PixelPlane holds stored ones. They can be compared whole only
  // because this document's view mode shows the characters in their stored order; the next test
  // has one that does not.
  EXPECT_EQ(clip.Bits, doc->PixelPlane);
  EXPECT_EQ(clip.Cells, doc->ColorRAM);
}

TEST(C64CharSetClipBoardTest, CopyReadsThePixelsAsTheViewModeShowsThem) {
  auto doc = std::make_unique<TCharsetDocument>();
  doc->SetViewMode(csvm2x2);
  doc->SetBit(9, 2, 1);  // display cell (1, 0) shows character 64
  TC64CharSetClipBoard clip;
  clip.CopyFrom(*doc, {8, 0, 15, 7});
  EXPECT_EQ(clip.Bits[PlaneIndex(1, 2)], 1);
  // Character 64 is stored at column 64 % 32 = 0 and row 64 / 32 = 2, so display pixel (9, 2)
  // lands on the stored pixel (1, 18).
  EXPECT_EQ(doc->PixelPlane[PlaneIndex(8 * (64 % 32) + 1, 8 * (64 / 32) + 2)], 1);
}

// Only the top pixel row of the cell is set, so the picture must have color 5 in row 0 and
// background in row 1. A picture made after the clearing would be background in both.
TEST(C64CharSetClipBoardTest, CutClearsThePixelsKeepsColorRamAndHandsOnThePicture) {
  auto doc = std::make_unique<TCharsetDocument>();
  for (int x = 8; x < 16; ++x) doc->SetBit(x, 0, 1);
  doc->ColorRAM[CellIndex(1, 0)] = 5;
  TMemoryClipboard system;
  TC64CharSetClipBoard clip(&system);
  clip.CutFrom(*doc, {8, 0, 15, 7});
  for (int x = 8; x < 16; ++x) EXPECT_EQ(doc->GetBit(x, 0), 0);
  EXPECT_EQ(doc->ColorRAM[CellIndex(1, 0)], 5);
  EXPECT_EQ(clip.Bits[PlaneIndex(0, 0)], 1);
  // The picture shows what was cut, not the cleared area.
  ASSERT_EQ(system.Picture.Width, 8);
  EXPECT_EQ(system.Picture.At(0, 0), PaletteColor(5));
  EXPECT_EQ(system.Picture.At(0, 1), PaletteColor(doc->GlobalBackgroundColor));
}

TEST(C64CharSetClipBoardTest, OnlyThePlainPasteWritesColorRam) {
  auto source = PatternDocument();
  TC64CharSetClipBoard clip;
  clip.CopyFrom(*source, {0, 0, 15, 15});  // cells 0..1 x 0..1
  for (int mode = 0; mode < 4; ++mode) {
    auto doc = std::make_unique<TCharsetDocument>();
    doc->FillColorRAM(14);
    Paste(clip, *doc, mode, 64, 16, 1);
    SCOPED_TRACE(mode);
    for (int col = 0; col < kCellColumns; ++col)
      for (int row = 0; row < kCellRows; ++row) {
        // Pixel (64, 16) is the corner of cell (8, 2), and the content is two cells wide and high.
        // Cell (9, 3), for example, takes source cell (1, 1), which is color 9; the cells around
        // the target keep 14.
        const bool target = mode == 0 && col >= 8 && col < 10 && row >= 2 && row < 4;
        const uint8_t expected = target ? source->ColorRAM[CellIndex(col - 8, row - 2)] : 14;
        EXPECT_EQ(doc->ColorRAM[CellIndex(col, row)], expected);
      }
    // Pattern(0, 0) is 1, and a set pixel on an empty document gives 1 in all four modes, so this
    // shows that the mixing pastes did write pixels.
    EXPECT_EQ(doc->GetBit(64, 16), Pattern(0, 0));
  }
}

// One content pixel (or pair) pasted onto one document pixel (or pair) in every mixing mode.
TEST(C64CharSetClipBoardTest, MixingTablesInHiRes) {
  struct {
    uint8_t content, doc, over, under, xorred;
  } cases[] = {{0, 0, 0, 0, 0}, {0, 1, 1, 1, 1}, {1, 0, 1, 1, 1}, {1, 1, 1, 1, 0}};
  for (const auto& c : cases) {
    TC64CharSetClipBoard clip;
    // The spans are still 0, so the content is this single pixel.
    clip.Bits[0] = c.content;
    auto doc = std::make_unique<TCharsetDocument>();
    auto result = [&](int mode) {
      // The document pixel is set anew before each paste; otherwise a mode would mix with the
      // result of the one before.
      doc->SetBit(30, 20, c.doc);
      Paste(clip, *doc, mode, 30, 20, 1);
      return doc->GetBit(30, 20);
    };
    SCOPED_TRACE(testing::Message() << int(c.content) << " on " << int(c.doc));
    EXPECT_EQ(result(1), c.over);
    EXPECT_EQ(result(2), c.under);
    EXPECT_EQ(result(3), c.xorred);
  }
}

TEST(C64CharSetClipBoardTest, MixingTablesInMulticolor) {
  struct {
    int content, doc, over, under, xorred;
  } cases[] = {
      {0b10, 0b01, 0b10, 0b01, 0b11}, {0b00, 0b01, 0b01, 0b01, 0b01},
      {0b11, 0b00, 0b11, 0b11, 0b11}, {0b01, 0b11, 0b01, 0b11, 0b10},
      {0b00, 0b00, 0b00, 0b00, 0b00},
  };
  for (const auto& c : cases) {
    TC64CharSetClipBoard clip;
    // Two pixels wide makes one pair, the left pixel being the high bit. For Over a content pair
    // of %00 lets the document through, and for Under a document pair other than %00 stays: %01 on
    // %11 gives %01 and %11.
    clip.SpanX = 1;
    clip.Bits[PlaneIndex(0, 0)] = c.content >> 1;
    clip.Bits[PlaneIndex(1, 0)] = c.content & 1;
    auto doc = std::make_unique<TCharsetDocument>();
    doc->Multicolor = true;
    auto result = [&](int mode) {
      // Column 40 is even, so the pasted pair falls on one document pair and not across two.
      doc->SetBit(40, 3, c.doc >> 1);
      doc->SetBit(41, 3, c.doc & 1);
      Paste(clip, *doc, mode, 40, 3, 2);
      return 2 * doc->GetBit(40, 3) + doc->GetBit(41, 3);
    };
    SCOPED_TRACE(testing::Message() << c.content << " on " << c.doc);
    EXPECT_EQ(result(1), c.over);
    EXPECT_EQ(result(2), c.under);
    EXPECT_EQ(result(3), c.xorred);
    // The C64 color RAM rule keeps a multicolor cell (color RAM 8..15) mixing in pairs...
    doc->C64ColorRule = true;
    doc->ColorRAM[CellIndex(40 / 8, 0)] = 9;
    EXPECT_EQ(result(1), c.over);
    EXPECT_EQ(result(2), c.under);
    EXPECT_EQ(result(3), c.xorred);
    // ...and makes a hi-res cell (0..7) mix pixel by pixel, as a hi-res document does: Over and
    // Under both end with the pixels set in either.
    doc->ColorRAM[CellIndex(40 / 8, 0)] = 5;
    // %10 on %01 now gives %11 both ways, where mixing in pairs gave %10 for Over and %01 for
    // Under.
    EXPECT_EQ(result(1), c.content | c.doc);
    EXPECT_EQ(result(2), c.content | c.doc);
    EXPECT_EQ(result(3), c.content ^ c.doc);
  }
}

TEST(C64CharSetClipBoardTest, XorTwiceRestoresTheDocument) {
  auto source = PatternDocument();
  TC64CharSetClipBoard clip;
  // The rectangle and the paste position are both off the cell grid, and its 98 x 36 pixels fit at
  // (17, 9) without clipping.
  clip.CopyFrom(*source, {3, 5, 100, 40});
  auto doc = std::make_unique<TCharsetDocument>();
  for (int x = 0; x < kDisplayWidth; ++x) doc->SetBit(x, (x * 13) % 64, 1);
  const TPixelPlane before = doc->PixelPlane;
  clip.PasteXOR(*doc, 17, 9);
  // Without this check a paste that does nothing would pass the test too.
  EXPECT_NE(doc->PixelPlane, before);
  clip.PasteXOR(*doc, 17, 9);
  EXPECT_EQ(doc->PixelPlane, before);
}

TEST(C64CharSetClipBoardTest, PastingNearTheRightAndBottomEdgesClipsAtTheBorder) {
  auto source = std::make_unique<TCharsetDocument>();
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) source->SetBit(x, y, 1);
  source->FillColorRAM(7);
  TC64CharSetClipBoard clip;
  clip.CopyFrom(*source, {0, 0, 15, 15});
  for (int mode = 0; mode < 4; ++mode) {
    auto doc = std::make_unique<TCharsetDocument>();
    // Of the 16 x 16 pixels only columns 248..255 and rows 56..63 are inside, one of the four
    // copied cells.
    Paste(clip, *doc, mode, 248, 56, 1);
    SCOPED_TRACE(mode);
    int set = 0;
    for (uint8_t b : doc->PixelPlane) set += b;
    EXPECT_EQ(set, 64);  // only the 8 x 8 pixels that fit
    EXPECT_EQ(doc->GetBit(255, 63), 1);
    int colored = 0;
    for (uint8_t c : doc->ColorRAM) colored += c == 7;
    EXPECT_EQ(colored, mode == 0 ? 1 : 0);
  }
}

TEST(C64CharSetClipBoardTest, PastePositionsOutsideTheDisplay) {
  TC64CharSetClipBoard clip;
  clip.SpanX = clip.SpanY = 7;
  clip.CellsWide = clip.CellsHigh = 1;
  clip.Bits[PlaneIndex(0, 0)] = 1;
  clip.Cells[0] = 9;
  auto doc = std::make_unique<TCharsetDocument>();
  // A negative position moves the whole content to the edge and cuts nothing off, so its first
  // pixel still arrives.
  clip.PasteAt(*doc, -20, -3);  // brought to (0, 0)
  EXPECT_EQ(doc->GetBit(0, 0), 1);
  EXPECT_EQ(doc->ColorRAM[0], 9);
  auto untouched = std::make_unique<TCharsetDocument>();
  // 256 and 64 are the first column and row past the display. Positions from there on are not
  // brought back in, and the paste leaves pixels and color RAM alone.
  clip.PasteAt(*untouched, 256, 0);
  clip.PasteOver(*untouched, 0, 64, 1);
  clip.PasteXOR(*untouched, 300, 70);
  EXPECT_FALSE(untouched->Modified());
  EXPECT_EQ(untouched->ColorRAM[0], 0);
}

TEST(C64CharSetClipBoardTest, PastingWhatIsAlreadyThereLeavesModifiedOff) {
  auto doc = PatternDocument();
  TC64CharSetClipBoard clip;
  clip.CopyFrom(*doc, {0, 0, 63, 31});
  clip.Cells.fill(3);  // color RAM writes never mark the document modified
  // The pixels go back to where they came from, so no bit changes, while color RAM does.
  clip.PasteAt(*doc, 0, 0);
  EXPECT_FALSE(doc->Modified());
  EXPECT_EQ(doc->ColorRAM[0], 3);
}

TEST(C64CharSetClipBoardTest, PayloadRoundTripAndFetch) {
  auto doc = PatternDocument();
  TMemoryClipboard system;
  TC64CharSetClipBoard source(&system);
  source.CopyFrom(*doc, {5, 9, 77, 50});
  TC64CharSetClipBoard target(&system);
  EXPECT_TRUE(target.HasData());
  // The content's own payload is found here, so no picture is converted. Spans are 77 - 5 = 72 and
  // 50 - 9 = 41.
  ASSERT_TRUE(target.Fetch(*doc));
  EXPECT_EQ(target.SpanX, 72);
  EXPECT_EQ(target.SpanY, 41);
  EXPECT_EQ(target.CellsWide, source.CellsWide);
  EXPECT_EQ(target.CellsHigh, source.CellsHigh);
  EXPECT_EQ(target.Bits, source.Bits);
  EXPECT_EQ(target.Cells, source.Cells);
  EXPECT_EQ(target.RenderGrid, nullptr);
}

TEST(C64CharSetClipBoardTest, WithoutASystemClipboardThereIsNoData) {
  auto doc = PatternDocument();
  TC64CharSetClipBoard clip;
  EXPECT_FALSE(clip.HasData());
  // A marker: a failed fetch must leave the old content in place.
  clip.SpanX = 3;
  EXPECT_FALSE(clip.Fetch(*doc));
  EXPECT_EQ(clip.SpanX, 3);
}

TEST(C64CharSetClipBoardTest, UnderTheC64ColorRuleThePictureAndAPastedPictureKeepEachCellsKind) {
  auto doc = std::make_unique<TCharsetDocument>();
  doc->Multicolor = true;
  doc->C64ColorRule = true;
  doc->GlobalBackgroundColor = 6;
  doc->GlobalColor1 = 10;
  doc->GlobalColor2 = 7;
  doc->ColorRAM[CellIndex(0, 0)] = 3;   // hi-res: every other pixel set
  doc->ColorRAM[CellIndex(1, 0)] = 11;  // multicolor: the pairs run through %00..%11
  for (int y = 0; y < 8; ++y) {
    // Single pixels that alternate cannot be drawn in pairs, so this cell can come back exactly
    // only as hi-res.
    for (int x = 0; x < 8; ++x) doc->SetBit(x, y, uint8_t(x % 2));
    for (int p = 0; p < 4; ++p) {
      // The pair value moves on by one each row: row 0 is %00 %01 %10 %11, row 1 is %01 %10 %11
      // %00.
      doc->SetBit(8 + 2 * p, y, uint8_t((p + y) % 4 >> 1));
      doc->SetBit(9 + 2 * p, y, uint8_t((p + y) % 4 & 1));
    }
  }
  TMemoryClipboard system;
  TC64CharSetClipBoard clip(&system);
  clip.CopyFrom(*doc, {0, 0, 15, 7});
  // In the multicolor cell %11 shows color RAM 11 less 8, which is color 3, the same color the
  // hi-res cell has from color RAM 3.
  const uint8_t expected[16] = {6, 3, 6, 3, 6, 3, 6, 3, 6, 6, 10, 10, 7, 7, 3, 3};
  ASSERT_EQ(system.Picture.Width, 16);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(system.Picture.At(x, 0), PaletteColor(expected[x])) << x;

  // The same picture pasted from another program comes in exactly, each cell in its kind.
  TC64CharSetClipBoard taken;
  auto target = std::make_unique<TCharsetDocument>();
  target->Multicolor = true;
  target->C64ColorRule = true;
  // An exact take needs the document's own shared colors to show the picture, so the target gets
  // the same three as the source.
  target->GlobalBackgroundColor = 6;
  target->GlobalColor1 = 10;
  target->GlobalColor2 = 7;
  ASSERT_TRUE(taken.TakePicture(*target, system.Picture));
  EXPECT_EQ(taken.Cells[CellIndex(0, 0)], 3);
  EXPECT_EQ(taken.Cells[CellIndex(1, 0)], 11);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 8; ++y)
      ASSERT_EQ(taken.Bits[PlaneIndex(x, y)], doc->GetBit(x, y)) << x << "," << y;
}

}  // namespace
