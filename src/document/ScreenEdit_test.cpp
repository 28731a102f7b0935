/*
 * Tests the screen functions on documents directly, then the bytes of the screen part, then whole
 * files that carry it. The editing tests compare complete screens, so a changed border or cell
 * would show as well as a wrong size. Malformed parts are checked through Decode, and the last
 * test follows a screen from one document through a file into another.
 */
#include "document/ScreenEdit.h"

#include <gtest/gtest.h>

#include "document/CharsetDocument.h"
#include "document/CharsetFile.h"

namespace {

TEST(ScreenEdit, NewScreenIsFortyByTwentyFiveSpacesInLightBlueByDefault) {
  TCharsetDocument doc;
  NewScreen(doc, 40, 25);
  ASSERT_TRUE(doc.Screen);
  EXPECT_EQ(doc.Screen->Width(), 40);
  EXPECT_EQ(doc.Screen->Height(), 25);
  EXPECT_EQ(doc.Screen->At(39, 24), (TScreenCell{32, 14}));
  EXPECT_TRUE(doc.Modified());
}

TEST(ScreenEdit, SizesOutsideOneTo1024AreRefusedAndChangeNothing) {
  const struct {
    int w, h;
  } bad[] = {{0, 25}, {40, 0}, {1025, 1}, {1, 1025}, {-1, 5}};
  for (const auto& c : bad) {
    TCharsetDocument doc;
    NewScreen(doc, 3, 2, {7, 1});
    // NewScreen marked the document modified; clearing that lets the check below show that refused
    // calls do not mark it again.
    doc.ClearModified();
    try {
      ResizeScreen(doc, c.w, c.h);
      ADD_FAILURE() << c.w << " x " << c.h << " taken";
    } catch (const EScreenSize& e) {
      EXPECT_STREQ(e.what(), ("A screen is 1 to 1024 cells wide and high; " + std::to_string(c.w) +
                              " x " + std::to_string(c.h) + " is not possible")
                                 .c_str());
    }
    EXPECT_THROW(NewScreen(doc, c.w, c.h), EScreenSize);
    EXPECT_EQ(*doc.Screen, TCharScreen(3, 2, {7, 1}));
    EXPECT_FALSE(doc.Modified());
  }
  TCharsetDocument doc;
  // Both ends of the range are accepted, and the second call replaces the large screen instead of
  // keeping part of it.
  NewScreen(doc, 1024, 1024);
  NewScreen(doc, 1, 1);
  EXPECT_EQ(doc.Screen->Cells().size(), 1u);
}

TEST(ScreenEdit, ResizeKeepsWhatFitsAndFillsTheRest) {
  TCharsetDocument doc;
  NewScreen(doc, 3, 2);
  // Each code tells where its cell was, so a misplaced row or column shows: cell (1, 1) gets code
  // 11 and color 2.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) doc.Screen->At(x, y) = {uint8_t(10 * y + x), uint8_t(x + y)};
  doc.Screen->Border = 5;
  ResizeScreen(doc, 2, 3, {1, 2});
  const TCharScreen& s = *doc.Screen;
  EXPECT_EQ(s.At(0, 0), (TScreenCell{0, 0}));
  EXPECT_EQ(s.At(1, 1), (TScreenCell{11, 2}));
  // Row 2 did not exist before the resize, so it holds the fill.
  EXPECT_EQ(s.At(0, 2), (TScreenCell{1, 2}));
  EXPECT_EQ(s.Border, 5);
  ClearScreen(doc, {0, 1});
  // Clearing replaces the cells but keeps the size and the border.
  EXPECT_EQ(*doc.Screen, [] {
    TCharScreen c(2, 3, {0, 1});
    c.Border = 5;
    return c;
  }());
}

// The "SCRN" part: its bytes, and that a file whose part does not make a screen is refused.
TEST(ScreenEdit, ScreenPartBytesAndTheirChecks) {
  TCharScreen screen(2, 1);
  screen.At(0, 0) = {0x41, 3};
  screen.At(1, 0) = {0xFF, 15};
  screen.Border = 6;
  // Width 2 and height 1, low byte first, then border 6, both codes, and both colors.
  const std::vector<uint8_t> bytes = {2, 0, 1, 0, 6, 0x41, 0xFF, 3, 15};
  EXPECT_EQ(EncodeScreenPart(screen), bytes);
  EXPECT_EQ(DecodeScreenPart(bytes), screen);

  // Apart from the cut header, each case breaks one rule and keeps to the checks that come before
  // it. The height bytes 0x01, 0x04 give 1 + 4 * 256 = 1025, one above the limit.
  const struct {
    const char* name;
    std::vector<uint8_t> data;
    const char* message;
  } bad[] = {
      {"cut header", {2, 0, 1}, "The screen of this file is cut short"},
      {"zero width", {0, 0, 1, 0, 6}, "A screen is 1 to 1024 cells wide and high; 0 x 1 is not possible"},
      {"too high", {1, 0, 0x01, 0x04, 6, 0, 0}, "A screen is 1 to 1024 cells wide and high; 1 x 1025 is not possible"},
      {"one byte short", {2, 0, 1, 0, 6, 0x41, 0xFF, 3}, "The screen of this file does not have 2 x 1 cells"},
      {"border 16", {1, 0, 1, 0, 16, 0, 0}, "The border color of this file's screen is not a C64 color"},
      {"color 16", {1, 0, 1, 0, 6, 0, 16}, "A color RAM value of this file's screen is not a C64 color"},
  };
  TC64CharsetFile plain;
  const std::vector<uint8_t> body = plain.Encode();
  for (const auto& c : bad) {
    std::vector<uint8_t> file = body;
    // One length byte is enough because none of the cases is longer than 8 bytes.
    const std::vector<uint8_t> head = {'G', 'X', 'P', '1', 'S', 'C', 'R', 'N',
                                       uint8_t(c.data.size()), 0, 0, 0};
    file.insert(file.end(), head.begin(), head.end());
    file.insert(file.end(), c.data.begin(), c.data.end());
    TC64CharsetFile read;
    try {
      read.Decode(file.data(), file.size());
      ADD_FAILURE() << c.name << " taken";
    } catch (const ECharsetFileException& e) {
      // DecodeScreenPart throws other types; through Decode the error arrives as
      // ECharsetFileException with the same text.
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
}

TEST(ScreenEdit, AScreenGoesThroughTheNativeFileAndADocumentWithoutOneWritesNoPart) {
  TCharsetDocument doc;
  TC64CharsetFile file;
  file.CopyFrom(doc);
  EXPECT_EQ(file.Encode().size(), 2516u);

  // A width of 300 does not fit in one byte, so the high width byte matters here.
  NewScreen(doc, 300, 2, {1, 9});
  doc.Screen->At(299, 1) = {200, 4};
  file.CopyFrom(doc);
  const auto bytes = file.Encode();
  // The additions are "GXP1", tag and length, the screen header, and two bytes for each of 300 * 2
  // cells.
  EXPECT_EQ(bytes.size(), 2516u + 4 + 8 + 5 + 2 * 600);
  TC64CharsetFile read;
  read.Decode(bytes.data(), bytes.size());
  TCharsetDocument loaded;
  // The 1 x 1 screen is there to be replaced by the file's.
  NewScreen(loaded, 1, 1);
  read.ApplyTo(loaded);
  ASSERT_TRUE(loaded.Screen);
  EXPECT_EQ(*loaded.Screen, *doc.Screen);
  EXPECT_TRUE(loaded.ForeignFileParts.empty());

  TC64CharsetFile none;
  none.CopyFrom(TCharsetDocument{});
  none.ApplyTo(loaded);
  EXPECT_FALSE(loaded.Screen) << "a file without a screen leaves the document without one";
}

}  // namespace
