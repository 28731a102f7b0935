// The system clipboard on the offscreen platform: the real QClipboard of the test application.
#include "clipboard/qt/GlyphorixClipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <functional>
#include <memory>

#include "clipboard/C64CharSetClipBoard.h"
#include "clipboard/ScreenCellsClipBoard.h"
#include "clipboard/qt/CopyText.h"
#include "render/CellLook.h"
#include "transfer/BitmapImport.h"
#include "transfer/qt/QtImage.h"

namespace {

using TRect = TC64CharSetClipBoard::TRect;

// The same seed gives the same document, so expected values can be taken from a second call.
// Pixels and colors come from the upper bits of each number because the low bits of such a
// generator repeat after a few steps. The arrays are written directly rather than through SetBit,
// so the document comes back with Modified still false.
std::unique_ptr<TCharsetDocument> NoisyDocument(uint32_t seed, bool multicolor) {
  auto doc = std::make_unique<TCharsetDocument>();
  uint32_t s = seed;
  auto next = [&] { return s = s * 1664525u + 1013904223u; };
  for (uint8_t& p : doc->PixelPlane) p = (next() >> 28) & 1;
  for (uint8_t& c : doc->ColorRAM) c = (next() >> 24) & 15;
  doc->Multicolor = multicolor;
  doc->GlobalBackgroundColor = 6;
  doc->GlobalColor1 = 14;
  doc->GlobalColor2 = 2;
  return doc;
}

QColor ToQColor(TRgb c) {
  return QColor(c.r, c.g, c.b);
}

class GlyphorixClipboardTest : public testing::Test {
 protected:
  // The whole test process shares one clipboard. Without this clear, content left by an earlier
  // test would make the checks that begin with an empty clipboard fail.
  void SetUp() override { QGuiApplication::clipboard()->clear(); }
  QClipboard& Board() { return *QGuiApplication::clipboard(); }
};

// The rectangle's corners are both inclusive: {16, 8, 39, 23} is 39 - 16 + 1 = 24 pixels wide and
// 23 - 8 + 1 = 16 high, which is the size the picture must have. Its pixel (0, 0) is display pixel
// (16, 8), hence the offsets in the comparison.
TEST_F(GlyphorixClipboardTest, CopyPlacesThePayloadAndAPictureOfTheRectangle) {
  auto doc = NoisyDocument(1, true);
  TGlyphorixClipboard system;
  TC64CharSetClipBoard clip(&system);
  EXPECT_FALSE(clip.HasData());
  clip.CopyFrom(*doc, {16, 8, 39, 23});

  const QMimeData* data = Board().mimeData();
  ASSERT_NE(data, nullptr);
  const QByteArray payload = data->data(kGlyphorixMimeType);
  EXPECT_EQ(payload.size(), 16690);
  // Both names must carry identical bytes, since a reader may find only one of them on offer.
  EXPECT_EQ(data->data(kGlyphorixWindowsMimeType), payload);
  const QImage picture = qvariant_cast<QImage>(data->imageData());
  ASSERT_EQ(picture.size(), QSize(24, 16));
  // Three bytes a pixel, so there is no alpha channel for a receiving program to interpret.
  EXPECT_EQ(picture.depth(), 24);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ(picture.pixelColor(x, y), ToQColor(PaletteColor(DisplayColor(*doc, 16 + x, 8 + y))))
          << x << "," << y;
  // Multicolor pairs are two equal pixels.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; x += 2) ASSERT_EQ(picture.pixel(x, y), picture.pixel(x + 1, y));
  EXPECT_TRUE(clip.HasData());
}

// A span is the distance between the first and last pixel, one less than the size: 130 - 3 = 127
// and 50 - 1 = 49. The cells are counted from the content's own corner, 127 / 8 + 1 = 16 by 49 / 8
// + 1 = 7, although the rectangle starts inside a cell at (3, 1).
TEST_F(GlyphorixClipboardTest, WhatWasWrittenIsReadBack) {
  auto doc = NoisyDocument(2, false);
  TGlyphorixClipboard system;
  TC64CharSetClipBoard source(&system), target(&system);
  source.CopyFrom(*doc, {3, 1, 130, 50});
  // The target has copied nothing itself, so whatever it holds after this call was decoded from
  // the clipboard's bytes.
  ASSERT_TRUE(target.Fetch(*doc));
  EXPECT_EQ(target.SpanX, 127);
  EXPECT_EQ(target.SpanY, 49);
  EXPECT_EQ(target.CellsWide, 16);
  EXPECT_EQ(target.CellsHigh, 7);
  EXPECT_EQ(target.Bits, source.Bits);
  EXPECT_EQ(target.Cells, source.Cells);
}

TEST_F(GlyphorixClipboardTest, TheKeptAnswerFollowsClipboardChanges) {
  auto doc = NoisyDocument(3, false);
  TGlyphorixClipboard system;
  TC64CharSetClipBoard clip(&system);
  clip.CopyFrom(*doc, {0, 0, 7, 7});
  // Asking here, while the answer is yes, gives the object an answer to keep; the next check then
  // shows that it is dropped when the clipboard changes.
  EXPECT_TRUE(system.HasFormat());
  Board().setText("not ours");  // another program takes the clipboard
  EXPECT_FALSE(system.HasFormat());
  // 99 is a marker that no copy here produces. A Fetch that finds nothing must return false and
  // leave the content alone, so the marker has to survive it.
  clip.SpanX = 99;
  EXPECT_FALSE(clip.Fetch(*doc));
  EXPECT_EQ(clip.SpanX, 99);
  // Only the Windows name offered, as a Windows instance puts it there.
  const std::vector<uint8_t> payload = EncodePayload(clip);
  // The clipboard takes ownership of the object in setMimeData, so it is created with new and not
  // deleted here.
  auto data = new QMimeData;
  data->setData(kGlyphorixWindowsMimeType, QByteArray(reinterpret_cast<const char*>(payload.data()),
                                                      qsizetype(payload.size())));
  Board().setMimeData(data);
  EXPECT_TRUE(system.HasFormat());
}

// The three sizes tell the pictures apart: the first copy is 64 x 8, the foreign image 4 x 4 and
// the last copy 8 x 8. Setting an image replaces everything on the clipboard, so neither of our
// formats may linger beside it.
TEST_F(GlyphorixClipboardTest, ReplacingTheClipboardReplacesBothFormats) {
  auto doc = NoisyDocument(4, false);
  TGlyphorixClipboard system;
  TC64CharSetClipBoard clip(&system);
  clip.CopyFrom(*doc, {0, 0, 63, 7});
  Board().setImage(QImage(4, 4, QImage::Format_RGB888));
  // This object belongs to the clipboard and may be gone once the content is replaced, which is
  // why the last check asks for the data again.
  const QMimeData* data = Board().mimeData();
  EXPECT_FALSE(data->hasFormat(kGlyphorixMimeType));
  EXPECT_FALSE(data->hasFormat(kGlyphorixWindowsMimeType));
  clip.CopyFrom(*doc, {0, 0, 7, 7});
  EXPECT_EQ(qvariant_cast<QImage>(Board().mimeData()->imageData()).size(), QSize(8, 8));
}

// The first object still holds its own 16 x 16 copy when the second one writes 32 x 8. Fetch has
// to give spans 31 and 7; returning the remembered copy would give 15 and 15.
TEST_F(GlyphorixClipboardTest, FetchTakesWhatIsThereNowWhoeverPutItThere) {
  auto doc = NoisyDocument(5, false);
  TGlyphorixClipboard mine, otherInstance;
  TC64CharSetClipBoard clip(&mine), other(&otherInstance);
  clip.CopyFrom(*doc, {0, 0, 15, 15});
  other.CopyFrom(*doc, {0, 0, 31, 7});
  ASSERT_TRUE(clip.Fetch(*doc));
  EXPECT_EQ(clip.SpanX, 31);
  EXPECT_EQ(clip.SpanY, 7);
}

TEST_F(GlyphorixClipboardTest, AForeignMalformedPayloadIsRefusedAndNothingChanges) {
  auto doc = NoisyDocument(6, false);
  TGlyphorixClipboard system;
  TC64CharSetClipBoard clip(&system);
  clip.CopyFrom(*doc, {0, 0, 7, 7});
  std::vector<uint8_t> bytes = EncodePayload(clip);
  // A display is 256 pixels wide, so the largest possible span is 255 and 256 is the first value
  // out of range. The rest of the payload stays as encoded, leaving the span as the only reason to
  // refuse it.
  bytes[12] = 0;  // SpanX = 256 (little-endian 00 01 00 00)
  bytes[13] = 1;
  auto data = new QMimeData;
  data->setData(kGlyphorixMimeType,
                QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  Board().setMimeData(data);

  auto target = NoisyDocument(7, false);
  const TPixelPlane pixels = target->PixelPlane;
  const TColorRAM colors = target->ColorRAM;
  // Gives the final Modified check a known starting point.
  target->ClearModified();
  // The clipboard object still holds its valid 8 x 8 copy. If Fetch returned instead of throwing,
  // PasteAt would paste that old content, and the comparisons of pixels and colors below would
  // show it.
  EXPECT_THROW(
      {
        clip.Fetch(*target);
        clip.PasteAt(*target, 0, 0);
      },
      EClipboardPayload);
  EXPECT_EQ(clip.SpanX, 7);
  EXPECT_EQ(target->PixelPlane, pixels);
  EXPECT_EQ(target->ColorRAM, colors);
  EXPECT_FALSE(target->Modified());
}

// Copy in one document, paste into another, through the real clipboard.
TEST_F(GlyphorixClipboardTest, CopyAndPasteBetweenDocumentsIsExact) {
  // One mode where display and storage order agree and one where they differ most, each in hi-res
  // and multicolor.
  for (TCharsetViewMode mode : {csvm1x1, csvm2x2}) {
    for (bool multicolor : {false, true}) {
      SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " multicolor " << multicolor);
      auto source = NoisyDocument(10 + mode, multicolor);
      source->SetViewMode(mode);
      auto target = std::make_unique<TCharsetDocument>();
      // The stored planes can be compared directly only because both documents use the same view
      // mode; copying goes by display position, and each mode places those positions differently
      // in the plane.
      target->SetViewMode(mode);
      target->Multicolor = multicolor;
      TGlyphorixClipboard system;
      TC64CharSetClipBoard clip(&system);
      clip.CopyFrom(*source, {0, 0, 255, 63});

      TC64CharSetClipBoard other(&system);  // as a second document window would use it
      ASSERT_TRUE(other.Fetch(*target));
      other.PasteAt(*target, 0, 0);
      EXPECT_EQ(target->PixelPlane, source->PixelPlane);
      EXPECT_EQ(target->ColorRAM, source->ColorRAM);

      // A part, pasted elsewhere.
      auto part = std::make_unique<TCharsetDocument>();
      part->SetViewMode(mode);
      // 64 x 24 pixels, that is 8 x 3 cells starting at column 1, row 2. Pasted at (128, 8) they
      // start at column 16, row 1. In the 2x2 mode row 2 is the upper half of a block and row 1
      // the lower half, so the stored positions differ and the pixels are compared through GetBit.
      clip.CopyFrom(*source, {8, 16, 71, 39});
      ASSERT_TRUE(other.Fetch(*part));
      other.PasteAt(*part, 128, 8);
      for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 24; ++y)
          ASSERT_EQ(part->GetBit(128 + x, 8 + y), source->GetBit(8 + x, 16 + y)) << x << "," << y;
      for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 3; ++r)
          EXPECT_EQ(part->ColorRAM[CellIndex(16 + c, 1 + r)],
                    source->ColorRAM[CellIndex(1 + c, 2 + r)]);
      // Column 24 is the first one right of the pasted cells (16 + 8). It must keep the 0 of a new
      // document, which shows that the paste stops at its edge.
      EXPECT_EQ(part->ColorRAM[CellIndex(24, 1)], 0);
    }
  }
}

TEST_F(GlyphorixClipboardTest, CopiedTextGivesTheWholeDisplayPicture) {
  auto doc = std::make_unique<TCharsetDocument>();
  // Character 65 sits in column 1, row 2 of the 1x1 view, since 32 * 2 + 1 = 65. It is the Latin-1
  // code of "A", so the text's first letter shows this image.
  for (int y = 0; y < 8; ++y) doc->SetBit(8 * 1, 8 * 2 + y, 1);  // character 65: left edge
  doc->GlobalBackgroundColor = 11;
  TGlyphorixClipboard system;
  TC64CharSetClipBoard clip(&system);
  CopyTextToClipboard(clip, doc.get(), QStringLiteral("AB"));
  const QImage picture = qvariant_cast<QImage>(Board().mimeData()->imageData());
  // The picture covers the full display although the content is only the two letters, 16 x 8
  // pixels, as the spans 15 and 7 read back below confirm.
  ASSERT_EQ(picture.size(), QSize(256, 64));
  // Column 0 is the drawn left edge of the "A" and column 1 is empty, so the second pixel shows
  // the background color 11.
  EXPECT_EQ(picture.pixelColor(0, 3), ToQColor(PaletteColor(1)));
  EXPECT_EQ(picture.pixelColor(1, 3), ToQColor(PaletteColor(11)));
  TC64CharSetClipBoard back(&system);
  ASSERT_TRUE(back.Fetch(*doc));
  EXPECT_EQ(back.SpanX, 15);
  EXPECT_EQ(back.SpanY, 7);
}

TEST(TextToLatin1Test, CharactersBeyondLatin1BecomeQuestionMarks) {
  struct {
    QString in;
    std::string out;
  } cases[] = {
      {QStringLiteral("AB"), "AB"},
      {QString::fromUtf8("caf\u00e9"), "caf\xE9"},
      {QString::fromUtf8("5\u20ac"), "5?"},
      {QString::fromUtf8("a\U0001F600b"), "a?b"},  // one character outside the BMP, one "?"
  };
  for (const auto& c : cases) EXPECT_EQ(TextToLatin1(c.in), c.out);
}

}  // namespace

namespace {

// Calls the function once for each pixel, so a test can state its picture as a rule instead of
// storing image data.
QImage Picture(int width, int height, const std::function<TRgb(int, int)>& pixel) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixelColor(x, y, ToQColor(pixel(x, y)));
  return image;
}

// A picture another program put there is offered, kept like our format and renewed with it, and
// fetched as Import BMP would take it: exactly in the document's own colors when they show it,
// else by brightness, dithered when asked; cut to 256 x 64.
TEST_F(GlyphorixClipboardTest, APictureFromAnotherProgramIsFetchedConverted) {
  TGlyphorixClipboard system;
  TC64CharSetClipBoard clip(&system);
  EXPECT_FALSE(clip.HasData());
  // Color 6 is the document's background and becomes bit 0; 13 is the only other color and becomes
  // the cell's own color with bit 1. At (0, 0) the sum is even, so the first bit is 1.
  const auto checker = [](int x, int y) { return PaletteColor((x + y) % 2 ? 6 : 13); };
  const auto gray = [](int, int) { return TRgb{120, 120, 120}; };  // no palette color
  // Color varies by pairs of columns: odd pairs are 14, even pairs 2 on each third row and 6
  // elsewhere. With $D022 = 14 and $D023 = 2 these are the bit pairs 01, 10 and 00, which the
  // expected-bit function below spells out. The picture's ninth column is half a pair and is
  // dropped, leaving span 7.
  const auto pairs = [](int x, int y) { return PaletteColor(x / 2 % 2 ? 14 : (y % 3 ? 6 : 2)); };
  const struct {
    const char* name;
    QImage picture;
    bool multicolor, dither;
    int spanX, spanY;
    std::function<int(int, int)> bit;  // the content's pixel (x, y)
    uint8_t cell;                      // its cell (0, 0)
  } cases[] = {
      {"hi-res in the document's colors, cut", Picture(300, 70, checker), false, false, 255, 63,
       [](int x, int y) { return (x + y) % 2 ? 0 : 1; }, 13},
      {"multicolor pairs in the document's colors", Picture(9, 5, pairs), true, false, 7, 4,
       [](int x, int y) { return x / 2 % 2 ? x % 2 : (y % 3 ? 0 : 1 - x % 2); }, 9},
      {"gray, by brightness", Picture(16, 2, gray), false, false, 15, 1,
       [](int, int) { return 0; }, 1},
      {"gray, dithered", Picture(16, 2, gray), false, true, 15, 1, nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board().setImage(c.picture);
    EXPECT_TRUE(system.HasPicture());
    EXPECT_FALSE(system.HasFormat());
    EXPECT_TRUE(clip.HasData());
    // The conversion depends on the document's colors and mode, so each case begins with a fresh
    // one.
    auto doc = NoisyDocument(3, c.multicolor);  // background 6, $D022 14, $D023 2
    // The pairs picture never needs the cell's own color, so its content must carry this 9 over
    // from the document. The other cases expect 13 or 1, so there the conversion has to replace
    // it.
    doc->ColorRAM[CellIndex(0, 0)] = 9;
    clip.DitherPictures = c.dither;
    ASSERT_TRUE(clip.Fetch(*doc));
    EXPECT_EQ(clip.SpanX, c.spanX);
    EXPECT_EQ(clip.SpanY, c.spanY);
    EXPECT_EQ(clip.CellsWide, c.spanX / 8 + 1);
    EXPECT_EQ(clip.Cells[CellIndex(0, 0)], c.cell);
    // Dithered pixels follow no simple rule, so the expected plane comes from running the same
    // picture through ConvertPicture. The count then guards against both sides agreeing on an
    // empty result: without dithering this gray gives only zeros.
    if (!c.bit) {  // as the file import diffuses the error
      TCharsetDocument expected;
      ConvertPicture(expected, FromQImage(c.picture), c.multicolor, c.dither);
      EXPECT_EQ(clip.Bits, expected.PixelPlane);
      EXPECT_GT(std::count(clip.Bits.begin(), clip.Bits.end(), 1), 5);
      continue;
    }
    // Mismatches are counted so that a wrong conversion reports one number instead of a failure
    // for each pixel. Ten columns at most are looked at, enough to cross the first cell border at
    // x = 8.
    int wrong = 0;
    for (int x = 0; x <= std::min(c.spanX, 9); ++x)
      for (int y = 0; y <= c.spanY; ++y) wrong += clip.Bits[PlaneIndex(x, y)] != c.bit(x, y);
    EXPECT_EQ(wrong, 0);
  }

  // Text replaces the picture: the kept answer is renewed.
  Board().setText("no picture");
  // HasPicture answered true in the last round of the loop, so a false here proves the answer was
  // asked for anew.
  EXPECT_FALSE(system.HasPicture());
  EXPECT_FALSE(clip.HasData());
  auto doc = NoisyDocument(3, false);
  EXPECT_FALSE(clip.Fetch(*doc));

  // Our own copy also carries a picture; the content is what is fetched.
  clip.CopyFrom(*doc, {8, 8, 23, 15});
  EXPECT_TRUE(system.HasPicture());
  ASSERT_TRUE(clip.Fetch(*doc));
  EXPECT_EQ(clip.SpanX, 15);
  EXPECT_EQ(clip.Bits[PlaneIndex(3, 2)], doc->GetBit(11, 10));
}

// A picture that is offered but cannot be used is refused with the reason, and the content keeps
// what it held, instead of a paste that does nothing or pastes the content of before.
TEST_F(GlyphorixClipboardTest, APictureThatCannotBeUsedIsRefused) {
  TGlyphorixClipboard system;
  TC64CharSetClipBoard clip(&system);
  auto doc = NoisyDocument(4, true);
  // Content from a successful copy, with spans 15 and 7. Each refused fetch below must leave those
  // spans standing.
  clip.CopyFrom(*doc, {0, 0, 15, 7});
  const struct {
    const char* name;
    std::function<void()> offer;
    const char* why;
  } cases[] = {
      {"bytes that are no picture",
       [&] {
         auto* data = new QMimeData;
         // Qt reports an image whenever this type is present, whatever its bytes are. The offer is
         // therefore accepted, and the failure shows only when the picture is read.
         data->setData("application/x-qt-image", "not a picture");
         Board().setMimeData(data);
       },
       "its picture cannot be read"},
      {"one column in multicolor",
       [&] { Board().setImage(Picture(1, 8, [](int, int) { return PaletteColor(1); })); },
       "its picture is 1 pixel wide, narrower than a multicolor pixel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.offer();
    // The offer must count as data; otherwise Fetch could simply return false and the user would
    // get no reason.
    ASSERT_TRUE(clip.HasData());
    try {
      clip.Fetch(*doc);
      ADD_FAILURE() << "fetched";
    } catch (const EClipboardPayload& e) {
      EXPECT_EQ(e.what(), kUnusableClipboard + std::string(c.why));
    }
    EXPECT_EQ(clip.SpanX, 15);
    EXPECT_EQ(clip.SpanY, 7);
  }
}

// A block of cells travels under its own format: another clipboard object of the cells format
// (another running Glyphorix) reads it back exactly, while a charset's clipboard sees none of
// its data, and a charset's copy is no cells data either.
TEST_F(GlyphorixClipboardTest, CellsTravelUnderAFormatOfTheirOwn) {
  // The two cells differ from the screen's fill (code 32, color 14), so a block that came back
  // blank would not pass as equal.
  TCharsetDocument doc;
  doc.Screen = std::make_unique<TCharScreen>(4, 3);
  doc.Screen->At(1, 1) = {65, 5};
  doc.Screen->At(2, 1) = {66, 7};
  TScreenCellsClipBoard copied;
  ASSERT_TRUE(copied.CopyFrom(doc, {1, 1, 2, 2}));
  TGlyphorixClipboard cellsOut(nullptr, kCellsFormat);
  cellsOut.WriteContent(copied);
  EXPECT_TRUE(Board().mimeData()->hasFormat(kGlyphorixCellsMimeType));
  EXPECT_TRUE(Board().mimeData()->hasFormat(kGlyphorixCellsWindowsMimeType));

  // Fresh objects that have written nothing, so their answers can come only from the clipboard.
  // The second one is built without naming a format and handles charsets.
  TGlyphorixClipboard cellsIn(nullptr, kCellsFormat), charsets;
  EXPECT_TRUE(cellsIn.HasFormat());
  EXPECT_FALSE(charsets.HasFormat());
  TScreenCellsClipBoard pasted;
  ASSERT_TRUE(cellsIn.ReadContent(pasted));
  EXPECT_EQ(pasted.Block(), copied.Block());
  TC64CharSetClipBoard charsetContent;
  EXPECT_FALSE(charsets.ReadContent(charsetContent));

  TC64CharSetClipBoard charsetCopy(&charsets);
  // The temporary document is destroyed at the end of this statement, so the copy has to be
  // complete by then.
  charsetCopy.CopyFrom(*NoisyDocument(2, false), {0, 0, 7, 7});
  // The charset copy replaced the cells written earlier, and this object answered true before, so
  // it also has to notice the change.
  EXPECT_FALSE(cellsIn.HasFormat());
  EXPECT_FALSE(cellsIn.ReadContent(pasted));
}

}  // namespace
