/*
 * Builds character sets with known copies, merges them and checks the count, the screen's codes
 * and the blanked characters. Further cases cover a document without a screen and snapshots taken
 * around a merge, which must carry the screen along with the set.
 */
#include "editing/DuplicateCharacters.h"

#include <gtest/gtest.h>

#include "document/CharsetDocument.h"

namespace {

// Even rows get a and odd rows get b, so two characters are alike exactly when both values agree.
void Draw(TCharsetBytes& bytes, int code, uint8_t a, uint8_t b) {
  for (int y = 0; y < 8; ++y) bytes[size_t(8 * code + y)] = y % 2 ? b : a;
}

struct TCase {
  const char* Name;
  std::vector<std::pair<int, int>> Copies;  // (code, drawn like code) on top of distinct ones
  std::vector<int> Shown;                   // the screen's codes
  int Merged;
  std::vector<int> ShownAfter;
  std::vector<int> EmptyAfter;
};

TEST(DuplicateCharacters, CopiesAreMergedIntoTheLowestAndTheScreenFollows) {
  const std::vector<TCase> cases = {
      {"two copies of one character", {{5, 1}, {7, 1}}, {1, 5, 7, 9}, 2, {1, 1, 1, 9}, {5, 7}},
      {"copies not shown still merge", {{200, 3}}, {3, 4}, 1, {3, 4}, {200}},
      {"a shown empty character goes to the first empty one",
       {{100, 0}, {101, 0}},
       {100, 2},
       1,
       {0, 2},
       {100, 101}},
      {"nothing alike", {}, {1, 2, 3}, 0, {1, 2, 3}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCharsetDocument doc;
    TCharsetBytes bytes{};
    // Each code has its own even rows, and 0x81 in the odd rows keeps all of them from being
    // empty, which leaves 0 as the only empty character until the copies are drawn.
    for (int code = 1; code < 256; ++code) Draw(bytes, code, uint8_t(code), 0x81);
    for (auto [code, like] : c.Copies) {
      // For the case with 100 and 101 empty, only 100 is shown, so one merge is counted and its
      // cell moves to 0.
      if (like == 0)
        Draw(bytes, code, 0, 0);
      else
        Draw(bytes, code, uint8_t(like), 0x81);
    }
    doc.UnpackCharset(bytes);
    doc.Screen = std::make_unique<TCharScreen>(int(c.Shown.size()), 1);
    for (size_t i = 0; i < c.Shown.size(); ++i) doc.Screen->At(int(i), 0).Code = uint8_t(c.Shown[i]);

    EXPECT_EQ(RemoveDuplicateCharacters(doc), c.Merged);
    // The case without copies also needs UnpackCharset to leave Modified clear.
    EXPECT_EQ(doc.Modified(), c.Merged > 0);
    for (size_t i = 0; i < c.Shown.size(); ++i)
      EXPECT_EQ(doc.Screen->At(int(i), 0).Code, c.ShownAfter[i]) << i;
    const TCharsetBytes after = doc.PackCharset();
    for (int code : c.EmptyAfter)
      for (int y = 0; y < 8; ++y) EXPECT_EQ(after[size_t(8 * code + y)], 0) << code;
    // The characters kept are as they were.
    for (int code = 1; code < 100; ++code) {
      // Comparing the first row is enough to tell these characters apart, since it holds the code
      // itself.
      if (std::find(c.EmptyAfter.begin(), c.EmptyAfter.end(), code) == c.EmptyAfter.end()) {
        EXPECT_EQ(after[size_t(8 * code)], bytes[size_t(8 * code)]) << code;
      }
    }
  }
}

TEST(DuplicateCharacters, WithoutAScreenNothingChanges) {
  TCharsetDocument doc;
  TCharsetBytes bytes{};
  // Alike on purpose: with a screen, 2 would be merged into 1.
  Draw(bytes, 1, 7, 7);
  Draw(bytes, 2, 7, 7);
  doc.UnpackCharset(bytes);
  EXPECT_EQ(RemoveDuplicateCharacters(doc), 0);
  EXPECT_EQ(doc.PackCharset(), bytes);
  EXPECT_FALSE(doc.Modified());
}

TEST(DuplicateCharacters, UndoBringsTheScreenBackWithTheSet) {
  TCharsetDocument doc;
  TCharsetBytes bytes{};
  Draw(bytes, 1, 7, 7);
  Draw(bytes, 2, 7, 7);
  doc.UnpackCharset(bytes);
  doc.Screen = std::make_unique<TCharScreen>(3, 1, TScreenCell{1, 14});
  doc.Screen->At(0, 0).Code = 2;
  const TCharScreen before = *doc.Screen;
  doc.StoreSnapshot(1);
  // Codes 0 and 3..255 are all empty but not shown, so only 2 counts.
  ASSERT_EQ(RemoveDuplicateCharacters(doc), 1);
  doc.StoreSnapshot(2);
  doc.RestoreSnapshot(1);
  EXPECT_EQ(*doc.Screen, before);
  EXPECT_EQ(doc.PackCharset(), bytes);
  doc.RestoreSnapshot(2);
  EXPECT_EQ(doc.Screen->At(0, 0).Code, 1);
  // A record taken without a screen takes it away again.
  TCharsetDocument plain;
  // Slot 1 was stored while Screen was null, and restoring it must drop the screen added here.
  plain.StoreSnapshot(1);
  plain.Screen = std::make_unique<TCharScreen>();
  plain.RestoreSnapshot(1);
  EXPECT_EQ(plain.Screen, nullptr);
}

}  // namespace
