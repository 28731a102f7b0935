// glyphorix-cli and the C64 color RAM rule: --c64-rule, what info says, the picture the C64 shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliTestSupport_test.h"
#include "document/C64Palette.h"
#include "document/FileIO.h"
#include "testing/VicModel.h"
#include "transfer/BitmapFile.h"

namespace fs = std::filesystem;

namespace {

class CliC64RuleTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    for (const char* name :
         {"gyrorun_gamechars.bin", "gyrorun_gameattribs.bin", "gyrorun_game_graphics10.ctm"})
      if (!fs::exists(Fixture(name))) GTEST_SKIP() << "fixture missing: " << Fixture(name);
    Chars = ReadAll(Fixture("gyrorun_gamechars.bin"));
    Attribs = ReadAll(Fixture("gyrorun_gameattribs.bin"));
  }
  static std::string Fixture(const std::string& name) {
    return (fs::path(GLYPHORIX_FIXTURES_DIR) / name).string();
  }
  // The game's screen with character c in column c % 32 and row c / 32 (the 1x1 layout), as the
  // VIC-II shows it in multicolor text mode with $D021 0, $D022 10, $D023 7: a cell whose color
  // RAM (the color file's low nibble) has bit 3 clear is hi-res, one with bit 3 set multicolor.
  uint8_t VicColor(int x, int y) const {
    const int c = 32 * (y / 8) + x / 8;
    const uint8_t row = Chars[size_t(8 * c + y % 8)];
    return VicPixel(row, Attribs[size_t(c)] & 0x0F, {0, 10, 7}, x);
  }
  std::vector<std::string> GameOptions() const {
    return {"--multicolor",          "--c64-rule",   "--color-ram-from",
            Fixture("gyrorun_gameattribs.bin"), "--background", "0",
            "--d022",                "10",           "--d023",
            "7"};
  }

  std::vector<uint8_t> Chars, Attribs;
};

TEST_F(CliC64RuleTest, TheGamesSetConvertsToThePictureTheGameShows) {
  std::vector<std::string> args = {"convert", Fixture("gyrorun_gamechars.bin"), PathOf("g.png")};
  const auto options = GameOptions();
  args.insert(args.end(), options.begin(), options.end());
  ASSERT_EQ(Run(args), kExitOk) << Err;
  const TRgbImage picture = ReadPngFile(PathOf("g.png"));
  ASSERT_EQ(picture.Width, 256);
  ASSERT_EQ(picture.Height, 64);
  int wrong = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) wrong += picture.At(x, y) != PaletteColor(VicColor(x, y));
  EXPECT_EQ(wrong, 0);

  // The letters A..Z (129..154) are hi-res cells in white: each row of the picture is the
  // character's bit pattern at full resolution, white on black.
  for (int c = 129; c <= 154; ++c) {
    ASSERT_EQ(Attribs[size_t(c)] & 0x0F, 1) << c;
    for (int r = 0; r < 8; ++r) {
      uint8_t shown = 0;
      for (int b = 0; b < 8; ++b) {
        const TRgb p = picture.At(8 * (c % 32) + b, 8 * (c / 32) + r);
        ASSERT_TRUE(p == PaletteColor(1) || p == PaletteColor(0)) << c;
        shown = uint8_t(shown << 1 | (p == PaletteColor(1)));
      }
      EXPECT_EQ(shown, Chars[size_t(8 * c + r)]) << "character " << c << " row " << r;
    }
  }

  // The picture comes back exactly: the same characters, the same picture again, and every cell
  // whose color RAM shows it has the color it showed.
  args = {"convert", PathOf("g.png"), PathOf("back.gcs"), "--multicolor", "--c64-rule",
          "--background", "0", "--d022", "10", "--d023", "7"};
  ASSERT_EQ(Run(args), kExitOk) << Err;
  ASSERT_EQ(Run({"convert", PathOf("back.gcs"), PathOf("back.bin")}), kExitOk) << Err;
  EXPECT_EQ(ReadAll(PathOf("back.bin")), Chars);
  ASSERT_EQ(Run({"convert", PathOf("back.gcs"), PathOf("again.png")}), kExitOk) << Err;
  EXPECT_EQ(ReadPngFile(PathOf("again.png")).Pixels, picture.Pixels);
  ASSERT_EQ(Run({"convert", PathOf("back.gcs"), PathOf("colors.bin"), "--to", "colors"}), kExitOk);
  const std::vector<uint8_t> colors = ReadAll(PathOf("colors.bin"));
  int shownCells = 0;
  for (int c = 0; c < 256; ++c) {
    const uint8_t ram = Attribs[size_t(c)] & 0x0F;
    bool showsRam = false;
    for (int i = 0; i < 8; ++i) {
      const uint8_t row = Chars[size_t(8 * c + i)];
      showsRam |= ram & 8 ? ((row & (row >> 1)) & 0x55) != 0 : row != 0;
    }
    if (!showsRam || ram % 8 == 0) continue;  // black color RAM shows as the background does
    ++shownCells;
    EXPECT_EQ(colors[size_t(c)] & 7, ram & 7) << "character " << c;
  }
  EXPECT_GT(shownCells, 100);
}

TEST_F(CliC64RuleTest, InfoSaysWhetherTheRuleIsOnBesideMulticolor) {
  const struct {
    std::vector<std::string> args;
    const char* lines;
  } cases[] = {
      {{"info", Fixture("gyrorun_gamechars.bin")}, "multicolor: no\nc64-rule: no\n"},
      {{"info", Fixture("gyrorun_gamechars.bin"), "--multicolor", "--c64-rule"},
       "multicolor: yes\nc64-rule: yes\n"},
      // Without multicolor the rule changes nothing shown, and is kept all the same.
      {{"info", Fixture("gyrorun_gamechars.bin"), "--c64-rule"}, "multicolor: no\nc64-rule: yes\n"},
      // A multicolor CharPad project colored per character comes with the rule on.
      {{"info", Fixture("gyrorun_game_graphics10.ctm")}, "multicolor: yes\nc64-rule: yes\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ASSERT_EQ(Run(c.args), kExitOk) << Err;
    EXPECT_NE(Out.find(c.lines), std::string::npos) << Out;
  }
  EXPECT_EQ(Run({"info", Fixture("gyrorun_gamechars.bin"), "--c64-rule=yes"}), kExitUsage);
}

TEST_F(CliC64RuleTest, ANativeFileKeepsTheRuleAndTheExportsWriteColorRamAsItIs) {
  std::vector<std::string> args = {"convert", Fixture("gyrorun_gamechars.bin"), PathOf("set.gcs")};
  const auto options = GameOptions();
  args.insert(args.end(), options.begin(), options.end());
  ASSERT_EQ(Run(args), kExitOk) << Err;
  const std::vector<uint8_t> saved = ReadAll(PathOf("set.gcs"));
  ASSERT_GT(saved.size(), 13u);
  EXPECT_EQ(saved[13], 1 | 4);  // the flags byte: multicolor and the rule
  ASSERT_EQ(Run({"info", PathOf("set.gcs")}), kExitOk) << Err;
  EXPECT_NE(Out.find("c64-rule: yes\n"), std::string::npos) << Out;

  // Raw output with the color RAM: the same bytes with the rule as without.
  std::vector<std::vector<uint8_t>> outputs;
  for (const bool rule : {false, true}) {
    std::vector<std::string> raw = {"convert", Fixture("gyrorun_gamechars.bin"), PathOf("o.bin"),
                                    "--multicolor", "--color-ram-from",
                                    Fixture("gyrorun_gameattribs.bin"), "--color-ram"};
    if (rule) raw.push_back("--c64-rule");
    ASSERT_EQ(Run(raw), kExitOk) << Err;
    outputs.push_back(ReadAll(PathOf("o.bin")));
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  ASSERT_EQ(outputs[1].size(), 2048u + 256u);
  EXPECT_EQ(outputs[1][2048 + 129 / 32 * 32 + 129 % 32], Attribs[129] & 0x0F);
}

}  // namespace
