// Extended color mode in the document: the display's banks share the 64 images, the native file
// keeps the mode and $D024 in its own part (and nothing new for a document without them), and
// stepping back over a mode change brings the mode back.
#include <gtest/gtest.h>

#include <vector>

#include "document/CharsetDocument.h"
#include "document/CharsetFile.h"
#include "testing/FileTest.h"

namespace {

// The saved file has one fixed name, so a test can load the same path after SavedBytes, and a
// second call overwrites the first file.
class CharsetEcmTest : public TFileTest {
 protected:
  std::vector<uint8_t> SavedBytes(TCharsetDocument& doc) {
    const std::string path = PathOf("doc.gcs");
    doc.SaveToFile(path);
    return ReadAll(path);
  }
};

TEST(CharsetEcm, EveryBankOfTheDisplayShowsTheImageOfCodeAnd63) {
  for (int m = 0; m < 4; ++m) {
    const auto mode = static_cast<TCharsetViewMode>(m);
    TCharsetDocument doc;
    doc.SetViewMode(mode);
    doc.SetEcm(true);
    for (int col = 0; col < kCellColumns; ++col)
      for (int row = 0; row < kCellRows; ++row) {
        // The offsets 5 and 6 differ, so swapped axes or a lost offset inside the cell would fail.
        const TStoredPos p = doc.MapPixel(8 * col + 5, 8 * row + 6);
        // CharacterAtCell knows nothing of ECM and still gives 0 to 255. Cell (1,0) in 2x1 gives
        // 128, and 128 & 63 = 0, so in ECM it must show image 0.
        const int image = CharacterAtCell(mode, col, row) & 63;
        ASSERT_EQ(p, (TStoredPos{uint8_t(8 * (image % 32) + 5), uint8_t(8 * (image / 32) + 6)}))
            << "mode " << m << " cell " << col << "," << row;
      }
    doc.SetEcm(false);
    // The last cell shows character 255 in each mode, which ECM had folded to image 63. The shared
    // map is laid out column by column, hence dx * kDisplayHeight + dy.
    const int dx = 8 * 31 + 1, dy = 8 * 7 + 1;
    EXPECT_EQ(doc.MapPixel(dx, dy), TCharsetDocument::SharedViewMap(mode)[dx * kDisplayHeight + dy])
        << "mode " << m << ": leaving ECM maps to all 256 again";
  }
}

TEST(CharsetEcm, TheThreeModesExcludeEachOtherAndKeepTheBytes) {
  TCharsetDocument doc;
  doc.Multicolor = true;
  // Images 0 to 63 fill stored rows 0 to 15, so row 60 is out of the display's reach in ECM. The
  // byte must still be there after the mode is left.
  doc.PixelPlane[PlaneIndex(200, 60)] = 1;  // character 255, an image ECM does not show
  doc.SetEcm(true);
  EXPECT_FALSE(doc.Multicolor);
  EXPECT_TRUE(doc.Settings().Ecm);
  // SetSettings settles the conflict quietly in favor of ECM, whereas a file that claims both
  // modes is refused on loading.
  TCharsetSettings s = doc.Settings();
  s.Multicolor = true;
  doc.SetSettings(s);
  EXPECT_FALSE(doc.Multicolor) << "ECM wins over a record holding both";
  doc.SetEcm(false);
  EXPECT_EQ(doc.PixelPlane[PlaneIndex(200, 60)], 1);
}

TEST(CharsetEcm, UndoOverAnEcmChangeBringsTheModeBackAndLeavesMulticolorOtherwise) {
  TCharsetDocument doc;
  doc.Multicolor = true;
  doc.StoreSnapshot(1);  // before turning ECM on
  doc.SetEcm(true);
  doc.StoreSnapshot(2);
  // The document is in ECM and the snapshot is not, so this restore crosses a mode change and has
  // to bring multicolor back with it.
  doc.RestoreSnapshot(1);
  EXPECT_FALSE(doc.Settings().Ecm);
  EXPECT_TRUE(doc.Multicolor);
  EXPECT_EQ(doc.MapPixel(8 * 31, 56).sx, 8 * 31) << "the display maps all 256 again";
  doc.RestoreSnapshot(2);
  EXPECT_TRUE(doc.Settings().Ecm);
  EXPECT_FALSE(doc.Multicolor);
  // A snapshot that does not cross an ECM change leaves the multicolor flag as set since.
  doc.SetEcm(false);
  doc.StoreSnapshot(3);
  doc.Multicolor = false;
  doc.RestoreSnapshot(3);
  EXPECT_FALSE(doc.Multicolor);
}

TEST_F(CharsetEcmTest, NoEcmPartWithoutEcmAndTheDefaultFourthBackground) {
  TCharsetDocument doc;
  doc.SetEcm(true);
  doc.SetEcm(false);
  // 13 header bytes, 455 bytes of settings and colors and 2048 pixel bytes make 2516. Not even the
  // mark that introduces the parts may follow.
  EXPECT_EQ(SavedBytes(doc).size(), 2516u);
}

TEST_F(CharsetEcmTest, TheEcmPartFollowsTheBodyAndLoadsBack) {
  // Each expected tail is the mark GXP1, the tag ECM1, the length 2 with its low byte first, then
  // the flags and $D024. The second case has the mode off but a fourth background that is not the
  // default, which is enough to need the part.
  const struct {
    bool ecm;
    uint8_t d024;
    std::vector<uint8_t> part;
  } cases[] = {
      {true, 3, {'G', 'X', 'P', '1', 'E', 'C', 'M', '1', 2, 0, 0, 0, 1, 3}},
      {false, 9, {'G', 'X', 'P', '1', 'E', 'C', 'M', '1', 2, 0, 0, 0, 0, 9}},
      {true, 15, {'G', 'X', 'P', '1', 'E', 'C', 'M', '1', 2, 0, 0, 0, 1, 15}},
  };
  for (const auto& c : cases) {
    TCharsetDocument doc;
    doc.SetEcm(c.ecm);
    doc.D024 = c.d024;
    doc.SetBit(70, 9, 1);  // bank 1 shows character 34 (code 98 & 63) in its second cell row
    const auto bytes = SavedBytes(doc);
    ASSERT_EQ(bytes.size(), 2516u + c.part.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2516, bytes.end()), c.part);
    TCharsetDocument back;
    back.LoadFromFile(PathOf("doc.gcs"));
    EXPECT_EQ(back.Settings().Ecm, c.ecm);
    EXPECT_EQ(back.D024, c.d024);
    // A part the document understands must not also be kept as foreign, or the next save would
    // write it twice.
    EXPECT_TRUE(back.ForeignFileParts.empty());
    EXPECT_EQ(back.PixelPlane, doc.PixelPlane);
    // Saving what was loaded must give the same bytes.
    EXPECT_EQ(SavedBytes(back), bytes);
  }
}

TEST_F(CharsetEcmTest, DamagedEcmPartsAreRefused) {
  TCharsetDocument source;
  const auto plain = SavedBytes(source);
  const struct {
    const char* name;
    std::vector<uint8_t> data;
    bool multicolor;
  } cases[] = {
      {"too short", {1}, false},        {"too long", {1, 3, 0}, false},
      {"unknown flag", {3, 3}, false},  {"no C64 color", {1, 16}, false},
      {"multicolor too", {1, 3}, true},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = plain;
    // Byte 13 is the first one after the header and holds the flags; bit 0 is multicolor.
    if (c.multicolor) bytes[13] |= 1;
    const std::vector<uint8_t> head = {
        'G', 'X', 'P', '1', 'E', 'C', 'M', '1', uint8_t(c.data.size()), 0, 0, 0};
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.insert(bytes.end(), c.data.begin(), c.data.end());
    WriteAll(PathOf("bad.gcs"), bytes);
    TCharsetDocument doc;
    EXPECT_THROW(doc.LoadFromFile(PathOf("bad.gcs")), ECharsetFileException) << c.name;
    // The refusal has to come before any setting reaches the document.
    EXPECT_FALSE(doc.Settings().Ecm) << c.name;
  }
}

}  // namespace
