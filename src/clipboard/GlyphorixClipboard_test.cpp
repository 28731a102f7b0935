// The private payload as it arrives from the system clipboard: anything malformed is refused with
// a clear message, and neither the content nor any document changes.
#include "clipboard/GlyphorixClipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "clipboard/C64CharSetClipBoard.h"

namespace {

// One line, and no full stop inside it or at its end ("0..255" is no full stop).
bool OneSentence(const std::string& text) {
  // The search is for a dot followed by a space, so "outside 0..255" passes; a dot that ends the
  // text has no space after it and needs the separate ends_with test.
  return text.find('\n') == std::string::npos && text.find(". ") == std::string::npos &&
         !text.ends_with('.');
}

// Writes the number low byte first. Going through uint32_t gives negative values a defined bit
// pattern: 256 becomes 00 01 00 00 and -1 becomes FF FF FF FF, so out-of-range spans reach the
// decoder unaltered.
void PutInt32(TMemoryStream& s, int v) {
  const auto u = uint32_t(v);
  const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  s.Write(b, 4);
}

// A payload written field by field, so each field can be made wrong on its own.
struct TPayload {
  // The defaults describe a valid payload. A span is one less than the number of pixels, so 7
  // means 8 pixels, which is exactly one cell; a test that changes a span usually has to change
  // the cell count with it.
  int SpanX = 7, SpanY = 7, CellsWide = 1, CellsHigh = 1;
  // The sizes a valid payload has: two 4-byte numbers make 8, one byte for each of 256 x 64 pixels
  // makes 16384, and two 4-byte numbers plus 256 cells make 264.
  size_t SizeBytes = 8, BitsBytes = 16384, CellsBytes = 264;
  uint8_t Pixel = 1;
  bool WithSize = true, WithBits = true, WithCells = true;

  // Builds the stream from the fields without checking them. A part whose With flag is false is
  // never selected, so its key is missing from the result, which is a different fault from a part
  // of the wrong size.
  std::vector<uint8_t> Encode() const {
    TCompoundWriter w;
    if (WithSize) {
      w.Select("size");
      PutInt32(*w.CurrentStream(), SpanX);
      PutInt32(*w.CurrentStream(), SpanY);
      // Both numbers are written first and the part is resized afterwards: 7 cuts the last byte of
      // SpanY, 9 adds a zero, and the default 8 leaves the part as it is.
      Resize(*w.CurrentStream(), SizeBytes);
    }
    if (WithBits) {
      w.Select("bits");
      std::vector<uint8_t> bits(BitsBytes, 0);
      // Only the first pixel takes the value, which is enough to make the part bad when Pixel is
      // 2. The check keeps BitsBytes = 0 from writing to an empty vector.
      if (!bits.empty()) bits[0] = Pixel;
      w.CurrentStream()->Write(bits.data(), bits.size());
    }
    if (WithCells) {
      w.Select("cells");
      PutInt32(*w.CurrentStream(), CellsWide);
      PutInt32(*w.CurrentStream(), CellsHigh);
      const std::vector<uint8_t> cells(256, 6);
      w.CurrentStream()->Write(cells.data(), cells.size());
      // CellsBytes counts the two numbers as well as the cells, so 8 keeps the numbers and drops
      // all 256 cells, while 265 adds one zero after the last cell.
      Resize(*w.CurrentStream(), CellsBytes);
    }
    TMemoryStream out;
    w.SaveToStream(out);
    return out.Data();
  }
  // Cuts or pads a node to the given size.
  static void Resize(TMemoryStream& s, size_t size) {
    std::vector<uint8_t> bytes = s.Data();
    bytes.resize(size, 0);
    s = TMemoryStream(bytes);
  }
};

TEST(GlyphorixClipboardTest, AWellFormedPayloadIsTakenOver) {
  TC64CharSetClipBoard clip;
  const std::vector<uint8_t> bytes = TPayload{}.Encode();
  DecodePayload(clip, bytes.data(), bytes.size());
  EXPECT_EQ(clip.SpanX, 7);
  EXPECT_EQ(clip.CellsWide, 1);
  EXPECT_EQ(clip.Bits[0], 1);
  EXPECT_EQ(clip.Cells[255], 6);
}

TEST(GlyphorixClipboardTest, EncodeThenDecodeGivesTheSameContent) {
  TC64CharSetClipBoard a;
  // The cell counts must fit the spans or the decoder refuses them: 201 pixels need 26 cells (25
  // hold only 200) and 34 pixels need 5. The four values differ, so two fields swapped on the way
  // would show.
  a.SpanX = 200;
  a.SpanY = 33;
  a.CellsWide = 26;
  a.CellsHigh = 5;
  for (int i = 0; i < kPlaneSize; i += 3) a.Bits[i] = 1;
  for (int i = 0; i < kCellCount; ++i) a.Cells[i] = uint8_t(255 - i);
  const std::vector<uint8_t> bytes = EncodePayload(a);
  TC64CharSetClipBoard b;
  DecodePayload(b, bytes.data(), bytes.size());
  EXPECT_EQ(b.SpanX, 200);
  EXPECT_EQ(b.SpanY, 33);
  EXPECT_EQ(b.CellsWide, 26);
  EXPECT_EQ(b.CellsHigh, 5);
  EXPECT_EQ(b.Bits, a.Bits);
  EXPECT_EQ(b.Cells, a.Cells);
}

TEST(GlyphorixClipboardTest, MalformedPayloadsAreRefusedAndChangeNothing) {
  // Each row spoils one thing and keeps the rest consistent, so that the expected reason is the
  // one reported. For example, a span of 256 means 257 pixels, which need 33 cells; with CellsWide
  // left at 1 the cell count would be wrong too.
  struct {
    const char* name;
    TPayload payload;
    const char* why;  // what the message says after kUnusableClipboard
  } cases[] = {
      {"no size", {.WithSize = false}, "its character data has no \"size\" part"},
      {"no bits", {.WithBits = false}, "its character data has no \"bits\" part"},
      {"no cells", {.WithCells = false}, "its character data has no \"cells\" part"},
      {"short size", {.SizeBytes = 7},
       "its character data's \"size\" part holds 7 bytes instead of 8"},
      {"long size", {.SizeBytes = 9},
       "its character data's \"size\" part holds 9 bytes instead of 8"},
      {"short bits", {.BitsBytes = 16383},
       "its character data's \"bits\" part holds 16383 bytes instead of 16384"},
      {"long cells", {.CellsBytes = 265},
       "its character data's \"cells\" part holds 265 bytes instead of 264"},
      {"short cells", {.CellsBytes = 8},
       "its character data's \"cells\" part holds 8 bytes instead of 264"},
      {"span x 256", {.SpanX = 256, .CellsWide = 33},
       "its character data has a width span of 256, outside 0..255"},
      {"span x -1", {.SpanX = -1, .CellsWide = 0},
       "its character data has a width span of -1, outside 0..255"},
      {"span y 64", {.SpanY = 64, .CellsHigh = 9},
       "its character data has a height span of 64, outside 0..63"},
      {"no cells wide", {.CellsWide = 0},
       "its character data has 0 x 1 cells, which do not match 8 x 8 pixels"},
      {"too many cells wide", {.CellsWide = 2},
       "its character data has 2 x 1 cells, which do not match 8 x 8 pixels"},
      {"cells high 9", {.SpanY = 63, .CellsHigh = 9},
       "its character data has 1 x 9 cells, which do not match 8 x 64 pixels"},
      {"cells high short", {.SpanY = 8, .CellsHigh = 1},
       "its character data has 1 x 1 cells, which do not match 8 x 9 pixels"},
      {"pixel value 2", {.Pixel = 2}, "its character data has pixel values other than 0 and 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TC64CharSetClipBoard clip;
    // The starting content is valid and differs from what the payloads carry (spans of 15 against
    // 7, a cell of 12 against 6), so a field taken over before the refusal is noticed below.
    clip.SpanX = clip.SpanY = 15;
    clip.CellsWide = clip.CellsHigh = 2;
    clip.Bits[PlaneIndex(3, 3)] = 1;
    clip.Cells[1] = 12;
    const std::vector<uint8_t> bytes = c.payload.Encode();
    try {
      DecodePayload(clip, bytes.data(), bytes.size());
      // ADD_FAILURE records the failure without throwing, so the checks of the content below still
      // run when a bad payload is accepted.
      ADD_FAILURE() << "accepted";
    } catch (const EClipboardPayload& e) {
      EXPECT_EQ(e.what(), kUnusableClipboard + std::string(c.why));
    }
    EXPECT_EQ(clip.SpanX, 15);
    EXPECT_EQ(clip.SpanY, 15);
    EXPECT_EQ(clip.CellsWide, 2);
    EXPECT_EQ(clip.CellsHigh, 2);
    EXPECT_EQ(clip.Bits[PlaneIndex(3, 3)], 1);
    // The payloads that have a "bits" part set this pixel to 1 or 2, so a zero here shows that no
    // pixels were copied before the refusal.
    EXPECT_EQ(clip.Bits[0], 0);
    EXPECT_EQ(clip.Cells[1], 12);
  }
}

TEST(GlyphorixClipboardTest, DataThatIsNoCompoundStreamIsRefused) {
  const std::vector<uint8_t> good = TPayload{}.Encode();
  // The first 100 bytes keep the two leading bytes, so the format check passes and the reader runs
  // out of data inside the stream.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 100);
  // Only the final byte, the end tag, is missing. Every part is still whole, which is why the
  // expected reason is "damaged" and not "cut short".
  std::vector<uint8_t> noTrailer(good.begin(), good.end() - 1);
  // One byte over the limit, with a valid payload at the front: the size is checked before
  // anything else, so the message must name the size even though the start looks right.
  std::vector<uint8_t> huge(kMaxPayloadBytes + 1, 0);
  std::copy(good.begin(), good.end(), huge.begin());
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* why;  // what the message says after kUnusableClipboard
  } cases[] = {
      {"empty", {}, "its character data is empty"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "its character data is not in the Glyphorix format"},
      {"magic alone", {0x2E}, "its character data is not in the Glyphorix format"},
      {"no trailer", noTrailer, "its character data is damaged"},
      {"truncated", truncated, "its character data is cut short"},
      {"too large", huge, "its character data is 65537 bytes, more than 65536"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TC64CharSetClipBoard clip;
    clip.SpanX = 4;
    try {
      // For the empty case data() may be null. DecodePayload refuses a size of 0 before it looks
      // at the bytes, and a size of 1 before it reads the second one.
      DecodePayload(clip, c.bytes.data(), c.bytes.size());
      ADD_FAILURE() << "accepted";
    } catch (const EClipboardPayload& e) {
      EXPECT_EQ(e.what(), kUnusableClipboard + std::string(c.why));
    }
    EXPECT_EQ(clip.SpanX, 4);
  }
}

// Whatever is wrong with foreign data, the message is one sentence: that the clipboard holds no
// usable character data or picture, said once, and why, in words a user can read rather than the
// container's.
TEST(GlyphorixClipboardTest, EveryRefusalSaysTheClipboardHoldsNoUsableImage) {
  // Spelled out instead of using kUnusableClipboard, so a change to the constant's wording fails
  // here and has to be made on purpose.
  const std::string prefix = "The clipboard holds no usable character data or picture: ";
  const std::vector<std::string> containerWords = {"Stream read error", "Key '", "compound stream",
                                                   "doesn't exist", "Clipboard data"};
  const std::vector<uint8_t> good = TPayload{}.Encode();
  std::vector<std::vector<uint8_t>> payloads = {
      {},
      {'h', 'e', 'l', 'l', 'o'},
      {0x2E, 0x46, 0x10, 200, 's'},                  // key longer than the data
      {0x2E, 0x46, 0x10, 1, 's', 0xFF, 0xFF, 0, 0},  // node longer than the data
      {0x2E, 0x46, 0x10, 1, 's', 0, 0},              // size cut short
      {0x2E, 0x46, 0x10},                            // record cut after its tag
      {0x2E, 0x46, 0x11},                            // unknown tag
      {0x2E, 0x46, 0xFF},                            // well formed, but empty
      std::vector<uint8_t>(kMaxPayloadBytes + 1, 0x2E),
  };
  // Cut at every length: in the magic, a key, a size, a node's bytes, before the end tag.
  for (size_t n = 0; n < good.size(); ++n) payloads.emplace_back(good.begin(), good.begin() + n);
  // These streams are well formed as containers; it is the content's own checks in ReadPayload
  // that refuse them. Together with the cut streams above, both sources of refusals are covered.
  for (const TPayload& p :
       {TPayload{.WithSize = false}, TPayload{.WithBits = false}, TPayload{.WithCells = false},
        TPayload{.SizeBytes = 7}, TPayload{.BitsBytes = 16385}, TPayload{.CellsBytes = 8},
        TPayload{.SpanX = 256, .CellsWide = 33}, TPayload{.SpanY = -1}, TPayload{.CellsWide = 2},
        TPayload{.Pixel = 7}})
    payloads.push_back(p.Encode());

  // Thousands of cases: the first few that fail are shown.
  std::vector<std::string> wrong;
  for (const std::vector<uint8_t>& bytes : payloads) {
    const std::string which = std::to_string(bytes.size()) + " bytes: ";
    TC64CharSetClipBoard clip;
    try {
      DecodePayload(clip, bytes.data(), bytes.size());
      wrong.push_back(which + "accepted");
    } catch (const std::exception& e) {
      const std::string message = e.what();
      const bool containerSpeaks =
          std::any_of(containerWords.begin(), containerWords.end(),
                      [&](const std::string& w) { return message.find(w) != std::string::npos; });
      // rfind with position 0 matches only at the very start, and the search from position 1 finds
      // a prefix said twice. A message as long as the prefix gives no reason. The cast checks the
      // type, because the handler takes any std::exception and so also sees one that escaped the
      // translation in DecodePayload.
      if (message.rfind(prefix, 0) != 0 || message.find(prefix, 1) != std::string::npos ||
          message.size() == prefix.size() || !OneSentence(message) ||
          containerSpeaks || !dynamic_cast<const EClipboardPayload*>(&e))
        wrong.push_back(which + message);
    }
  }
  // The end of the excerpt is limited to the number of failures, since with fewer than eight
  // begin() + 8 would lie past the end.
  EXPECT_EQ(wrong.size(), 0u) << testing::PrintToString(
      std::vector<std::string>(wrong.begin(), wrong.begin() + std::min<size_t>(wrong.size(), 8)));

  // A content whose own refusal already says so keeps one prefix.
  struct TSaysSo : TC64CharSetClipBoard {
    // The good payload gets past the format checks and the container, so this override is reached.
    // Its message already has the prefix: the exception's constructor leaves it alone, and
    // DecodePayload rethrows an EClipboardPayload as it is.
    void ReadPayload(TCompoundReader&) override {
      throw EClipboardPayload(kUnusableClipboard + std::string("wrong shape"));
    }
  } content;
  try {
    DecodePayload(content, good.data(), good.size());
    ADD_FAILURE() << "accepted";
  } catch (const ECompoundReader& e) {
    EXPECT_EQ(e.what(), kUnusableClipboard + std::string("wrong shape"));
  }
}

// A system clipboard holding foreign bytes.
struct TForeignClipboard : ISystemClipboard {
  bool HasFormat() override { return true; }
  void WriteContent(const IGlyphorixClipboard&) override {}
  bool ReadContent(IGlyphorixClipboard& content) override {
    // Takes the same path as the real clipboard, and lets the exception through to whoever asked
    // for the content.
    DecodePayload(content, Bytes.data(), Bytes.size());
    return true;
  }
  std::vector<uint8_t> Bytes;
};

TEST(GlyphorixClipboardTest, AFailedFetchEndsThePasteBeforeTheDocumentChanges) {
  TForeignClipboard system;
  // A span of 300 lies outside 0..255, so the fetch is refused although the clipboard says it
  // offers the format.
  system.Bytes = TPayload{.SpanX = 300}.Encode();
  TC64CharSetClipBoard clip(&system);
  clip.SpanX = clip.SpanY = 7;
  clip.CellsWide = clip.CellsHigh = 1;
  // The old content is complete and nowhere zero. If the paste went on after the failed fetch, it
  // would leave pixels and colors in the document, and the checks below would see them.
  clip.Bits.fill(1);
  clip.Cells.fill(4);
  auto doc = std::make_unique<TCharsetDocument>();
  // What a paste command does: fetch, then paste what the clipboard holds.
  auto paste = [&] {
    // An exception here leaves the lambda at once, so PasteAt is not reached with the old content.
    clip.Fetch(*doc);
    clip.PasteAt(*doc, 0, 0);
  };
  EXPECT_THROW(paste(), EClipboardPayload);
  EXPECT_FALSE(doc->Modified());
  EXPECT_EQ(doc->GetBit(0, 0), 0);
  EXPECT_EQ(doc->ColorRAM[0], 0);
  EXPECT_EQ(clip.RenderGrid, nullptr);
}

}  // namespace
