// glyphorix-cli's --screen-picture, --charset, --allow-merge and --remove-duplicates.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliTestSupport_test.h"
#include "document/FileIO.h"
#include "transfer/PngFile.h"
#include "transfer/ScreenPictureTest_test.h"

namespace fs = std::filesystem;

namespace {

// Character 0 of the pictures below: a letter in color 5 on black, the second cell empty.
const std::vector<uint8_t> kLetter = {0x00, 0x60, 0x50, 0x60, 0x50, 0x60, 0x00, 0x00};

// SetUp writes a 16 x 8 picture of two cells, which the tests convert. The digits are palette
// indexes: a row starting 0550 sets pixels 1 and 2 and gives 0x60, one starting 0505 gives 0x50,
// which is how the left cell becomes kLetter.
class CliScreenPictureTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    Picture = PathOf("title.png");
    WritePicture(Picture, PictureOfRows({"0000000000000000", "0550000000000000",
                                         "0505000000000000", "0550000000000000",
                                         "0505000000000000", "0550000000000000",
                                         "0000000000000000", "0000000000000000"}));
  }
  void WritePicture(const std::string& path, const TRgbImage& image) {
    WriteAll(path, EncodePngFile(image, path));
  }
  // A character is 8 consecutive bytes, so code 32 is bytes 256 to 263. The range is not checked:
  // the file must hold at least 8 * code + 8 bytes.
  std::vector<uint8_t> Character(const std::string& raw, int code) {
    const std::vector<uint8_t> bytes = ReadFileBytes(raw, 4096);
    return {bytes.begin() + 8 * code, bytes.begin() + 8 * code + 8};
  }
  std::string Picture;
};

TEST_F(CliScreenPictureTest, APictureBecomesASetAndTheReportGoesToStandardError) {
  const std::string out = PathOf("title.bin");
  ASSERT_EQ(Run({"convert", Picture, out, "--screen-picture"}), kExitOk) << Err;
  EXPECT_EQ(Character(out, 0), kLetter);
  EXPECT_EQ(Character(out, 32), std::vector<uint8_t>(8, 0));
  EXPECT_NE(Err.find(Picture + ": palette: Pepto (Glyphorix's own)\n"), std::string::npos) << Err;
  EXPECT_NE(Err.find(Picture + ": characters: 2 (2 distinct cells)\n"), std::string::npos) << Err;
}

TEST_F(CliScreenPictureTest, OptionsThatDoNotFitAreUsageErrors) {
  const std::string odd = PathOf("odd.png");
  WritePicture(odd, TRgbImage(12, 8));
  // Each case must end in one line on Err and no output file. The first fails on the picture
  // itself, because a width of 12 is no whole number of 8-pixel cells; the last fails because
  // Picture, read without --screen-picture, brings no screen.
  const struct {
    std::vector<std::string> Args;
    const char* Says;
  } cases[] = {
      {{"convert", odd, PathOf("o.bin"), "--screen-picture"}, "multiples of 8"},
      {{"convert", Picture, PathOf("o.bin"), "--charset", Picture}, "--charset applies only"},
      {{"convert", Picture, PathOf("o.bin"), "--allow-merge"}, "--allow-merge applies only"},
      {{"convert", Picture, PathOf("o.bin"), "--screen-picture", "--dither"}, "--dither does not"},
      {{"convert", Picture, PathOf("o.bin"), "--remove-duplicates"}, "needs an input with a screen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Says);
    EXPECT_EQ(Run(c.Args), kExitUsage);
    EXPECT_NE(Err.find(c.Says), std::string::npos) << Err;
    EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1) << Err;
    EXPECT_FALSE(fs::exists(PathOf("o.bin")));
  }
}

TEST_F(CliScreenPictureTest, MergingIsReportedAndNeedsToBeAllowed) {
  // 320 x 200 of 300 distinct cells: a code in the top three rows, every cell its own.
  TCharsetBytes set{};
  TCharScreen screen(40, 25, {0, 1});
  // k runs through 0 to 299, but a code holds only 256 values, so cells 256 to 299 first look like
  // cells 0 to 43 and become distinct through the pixel added below.
  for (int i = 0; i < 1000; ++i) {
    const int k = i % 300;
    screen.At(i % 40, i / 40).Code = uint8_t(k % 256);
  }
  // Rows 3 to 7 stay clear, so the pixel added later in row 7 cannot fall on one already set.
  for (int k = 0; k < 256; ++k)
    for (int y = 0; y < 3; ++y) set[size_t(8 * k + y)] = uint8_t(k);
  TRgbImage image = RenderScreen(set, screen, TCellLook{});
  // Cells 256..299 (and their repeats) get a pixel of their own in the bottom row.
  for (int i = 0; i < 1000; ++i)
    if (i % 300 >= 256) image.Set(8 * (i % 40) + 7, 8 * (i / 40) + 7, PaletteColor(1));
  const std::string big = PathOf("big.png"), out = PathOf("big.bin");
  WritePicture(big, image);
  // The refusal is a std::runtime_error and not ECliUsage, hence kExitBadFile instead of
  // kExitUsage.
  EXPECT_EQ(Run({"convert", big, out, "--screen-picture"}), kExitBadFile);
  EXPECT_NE(Err.find("300 distinct cells do not fit 256 characters"), std::string::npos) << Err;
  EXPECT_NE(Err.find("--allow-merge"), std::string::npos) << Err;
  EXPECT_FALSE(fs::exists(out));
  // 1000 cells hold three full rounds of 300 and a rest with k from 0 to 99. Each of the 44 cells
  // 256 to 299 therefore occurs three times, and 44 * 3 = 132 cells lose their one extra pixel.
  ASSERT_EQ(Run({"convert", big, out, "--screen-picture", "--allow-merge"}), kExitOk) << Err;
  // 44 characters given up, each used by 3 or 4 cells (1000 cells over 300), one pixel each.
  EXPECT_NE(Err.find("merged: 132 cells changed, 132 pixels"), std::string::npos) << Err;
}

TEST_F(CliScreenPictureTest, OntoASetOnlyTheScreenIsMadeAndDuplicatesMergeOnRequest) {
  std::vector<uint8_t> font(2048, 0);
  // Byte 0 holds the code, which keeps the characters apart, and 0xFF in the last row keeps code 0
  // from being empty. The only equal pair is the one planted below, 9 and 40.
  for (int code = 0; code < 256; ++code) {  // all different, none empty
    font[size_t(8 * code)] = uint8_t(code);
    font[size_t(8 * code + 7)] = 0xFF;
  }
  std::copy(kLetter.begin(), kLetter.end(), font.begin() + 8 * 9);
  std::copy(kLetter.begin(), kLetter.end(), font.begin() + 8 * 40);  // a copy of 9
  std::fill_n(font.begin() + 8 * 3, 8, 0);                            // the one empty character
  const std::string fontFile = PathOf("font.bin"), out = PathOf("screen.bin");
  WriteAll(fontFile, font);
  ASSERT_EQ(Run({"convert", Picture, out, "--screen-picture", "--charset", fontFile}), kExitOk)
      << Err;
  // The raw output is the set alone, so equality with the font shows that the conversion left the
  // loaded set as it was.
  EXPECT_EQ(ReadFileBytes(out, 4096), font);
  ASSERT_EQ(Run({"convert", Picture, out, "--screen-picture", "--charset", fontFile,
                 "--remove-duplicates"}),
            kExitOk)
      << Err;
  EXPECT_NE(Err.find(Picture + ": duplicate characters merged: 1\n"), std::string::npos) << Err;
  // Of the equal pair the lower code, 9, keeps the drawing and the freed code 40 is blank.
  EXPECT_EQ(Character(out, 40), std::vector<uint8_t>(8, 0));
  EXPECT_EQ(Character(out, 9), kLetter);
}

}  // namespace
