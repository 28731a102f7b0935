// glyphorix-cli on whole CharPad projects: the characters kept, the project written back, its
// tiles and map as data.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliTestSupport_test.h"
#include "document/FileIO.h"
#include "transfer/CtmProject.h"

namespace fs = std::filesystem;

namespace {

// Supplies a generated project with more characters than one set holds, and a way to parse written
// projects back, so tests can compare fields as well as whole files.
class CliCharPadProjectTest : public TCliTest {
 protected:
  // 300 characters (character c's rows: c's low byte, its high byte, then 0), a map of 4
  // characters: 0, 100, 299, 40.
  std::string MakeBig() {
    // 300 characters are 44 more than a set of 256 takes, so each import has to choose and report
    // what it left out.
    TCtmProject p;
    p.Mode = cdmTextMulticolor;
    p.Coloring = cpcPerCharacter;
    p.Backgrounds = {0, 10, 7, 0};
    for (int c = 0; c < 300; ++c) {
      // The second row keeps characters 256 apart from looking alike: 43 starts with 43, 0 and 299
      // with 43, 1.
      p.Characters.insert(p.Characters.end(), {uint8_t(c), uint8_t(c >> 8), 0, 0, 0, 0, 0, 0});
      p.Attributes.push_back(uint8_t(c % 16));
    }
    p.MapWidth = 4;
    p.MapHeight = 1;
    // The four cells make each tested range miss a different number: 0-255 misses only 299, 40-295
    // misses 0 and 299, and 256-299 misses 0, 100 and 40.
    p.Map = {0, 100, 299, 40};
    WriteAll(PathOf("big.ctm"), WriteCtmVersion7(p));
    return PathOf("big.ctm");
  }
  static std::string Fixture(const std::string& name) {
    return (fs::path(GLYPHORIX_FIXTURES_DIR) / "charpad" / name).string();
  }
  TCtmProject ReadProject(const std::string& path) {
    const std::vector<uint8_t> f = ReadAll(path);
    return ParseCtmProject(f.data(), f.size(), path);
  }
};

TEST_F(CliCharPadProjectTest, KeepCharsChoosesTheCharactersAndCountsTheMapCellsLeftOut) {
  const std::string big = MakeBig();
  // The expected bytes are cut from the project as parsed, not from the converter's output.
  const std::vector<uint8_t> all = ReadProject(big).Characters;
  // Each notes string holds two messages, the second with its own program and file prefix, since
  // the loop adds that prefix only to the first. The last case also covers the form with an equals
  // sign and hex numbers: $100-$12b is 256-299, which is 44 characters.
  const struct {
    std::vector<std::string> options;
    int first, count;
    std::string notes;
  } cases[] = {
      {{},
       0,
       256,
       "300 characters, only the first 256 imported; the other 44 are left out\n"
       "glyphorix-cli: " +
           big + ": 1 of 4 map cells show a character that was not imported\n"},
      {{"--keep-chars", "40-295"},
       40,
       256,
       "300 characters, 40-295 imported; the other 44 are left out\n"
       "glyphorix-cli: " +
           big + ": 2 of 4 map cells show a character that was not imported\n"},
      {{"--keep-chars=$100-$12b"},
       256,
       44,
       "300 characters, 256-299 imported; the other 256 are left out\n"
       "glyphorix-cli: " +
           big + ": 3 of 4 map cells show a character that was not imported\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    std::vector<std::string> args = {"convert", big, PathOf("out.bin")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), kExitOk) << Err;
    std::vector<uint8_t> want(all.begin() + c.first * 8, all.begin() + (c.first + c.count) * 8);
    // A short selection still gives a full set of 2048 bytes. 44 characters fill 352 of them and
    // the rest are zero.
    want.resize(2048, 0);
    EXPECT_EQ(ReadAll(PathOf("out.bin")), want);
    // The whole error text is compared, so an extra or missing note fails the test.
    EXPECT_EQ(Err, "glyphorix-cli: " + big + ": " + c.notes);
  }
  // These are a reversed range, one of 257 characters, a single number, letters, and a far too
  // large end. All are usage errors, whatever the project holds.
  for (const char* bad : {"5-3", "0-256", "7", "a-b", "0-65536"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Run({"convert", big, PathOf("x.bin"), "--keep-chars", bad}), kExitUsage);
    EXPECT_NE(Err.find("--keep-chars"), std::string::npos) << Err;
  }
  // This range is well formed but starts just past the last character, 299. Only the project can
  // show that, so it is a file error and not a usage error.
  EXPECT_EQ(Run({"convert", big, PathOf("x.bin"), "--keep-chars", "300-301"}), kExitBadFile);
  EXPECT_NE(Err.find("character 300 is not in the project"), std::string::npos) << Err;
  WriteAll(PathOf("set.bin"), std::vector<uint8_t>(2048, 1));
  EXPECT_EQ(Run({"convert", PathOf("set.bin"), PathOf("x.bin"), "--keep-chars", "0-9"}),
            kExitUsage);
  EXPECT_NE(Err.find("--keep-chars applies only to ctm input"), std::string::npos) << Err;
}

TEST_F(CliCharPadProjectTest, ToCtmCarriesTheProjectOverOrMakesOneOfTheSet) {
  const std::string big = MakeBig();
  ASSERT_EQ(Run({"convert", big, PathOf("same.ctm")}), kExitOk) << Err;
  // Writing the project back puts the document's slot colors and mode into it. They came from the
  // same project, so every byte must stay the same.
  EXPECT_EQ(ReadAll(PathOf("same.ctm")), ReadAll(big));

  ASSERT_EQ(Run({"convert", big, PathOf("cut.ctm"), "--keep-chars", "40-295"}), kExitOk) << Err;
  const TCtmProject cut = ReadProject(PathOf("cut.ctm"));
  EXPECT_EQ(cut.CharacterCount(), 256);
  EXPECT_EQ(cut.Characters[0], 40);
  EXPECT_EQ(cut.Attributes[0], 40 % 16);
  // Kept cells are renumbered from the first kept character, so 100 becomes 60. The last 0 is
  // character 40 itself, now number 0, while the first and third stand for cells left out.
  EXPECT_EQ(cut.Map, (std::vector<uint16_t>{0, 60, 0, 0}));  // cells left out become 0

  std::vector<uint8_t> set(2048);
  // Steps of 7, wrapping at 256, make neighboring bytes differ, so data shifted by a byte would
  // show.
  for (size_t i = 0; i < set.size(); ++i) set[i] = uint8_t(i * 7);
  WriteAll(PathOf("set.bin"), set);
  // The output name "-" sends the project to standard output, where the test reads it from Out. It
  // has no extension to tell the format, so --to names it.
  ASSERT_EQ(Run({"convert", PathOf("set.bin"), "-", "--to", "ctm", "--multicolor", "--color", "5",
                 "--d022", "9"}),
            kExitOk)
      << Err;
  WriteAll(PathOf("made.ctm"), std::vector<uint8_t>(Out.begin(), Out.end()));
  const TCtmProject made = ReadProject(PathOf("made.ctm"));
  EXPECT_EQ(made.Characters, set);
  // One color for the whole set becomes an attribute for each of the 256 characters, which is why
  // the coloring below is per character.
  EXPECT_EQ(made.Attributes, std::vector<uint8_t>(256, 5));
  EXPECT_EQ(made.Coloring, cpcPerCharacter);
  EXPECT_EQ(made.Mode, cdmTextMulticolor);
  EXPECT_EQ(made.Backgrounds[1], 9);
  EXPECT_FALSE(made.TilesOn);
  EXPECT_TRUE(made.Map.empty());
}

TEST_F(CliCharPadProjectTest, PartsAreWrittenAsRawPrgAndSource) {
  const std::string tiles = Fixture("text-hi-per-tile-ctm82.ctm");
  const std::string notiles = Fixture("text-hi-per-char-notiles-ctm8.ctm");
  if (!fs::exists(tiles) || !fs::exists(notiles)) GTEST_SKIP() << "fixture missing";
  const TCtmProject p = ReadProject(tiles);
  std::vector<uint8_t> map8, map16;
  // Builds both expected widths from the parsed map. The high byte is written as 0, which holds
  // only while the fixture's cells stay below 256.
  for (uint16_t c : p.Map) {
    map8.push_back(uint8_t(c));
    map16.insert(map16.end(), {uint8_t(c), 0});
  }
  // The fixture has three tiles of four cells, so the tiles take 12 bytes, or 24 with 16-bit
  // cells, low byte first. The prg case puts the start address $C000 in front as $00, $C0.
  const struct {
    std::vector<std::string> options;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {{"--part", "tiles"}, {0, 1, 0, 0, 3, 2, 0, 0, 0, 0, 0, 0}},
      {{"--part", "tiles", "--cells", "16"},
       {0, 0, 1, 0, 0, 0, 0, 0, 3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{"--part", "tile-colors"}, {1, 2, 6}},
      {{"--part", "map"}, map8},
      {{"--part", "map", "--cells", "16"}, map16},
      {{"--part", "tile-colors", "--to", "prg", "--start", "$c000"}, {0x00, 0xC0, 1, 2, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    std::vector<std::string> args = {"convert", tiles, PathOf("part.bin")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), kExitOk) << Err;
    EXPECT_EQ(ReadAll(PathOf("part.bin")), c.bytes);
  }
  // The label is the prefix followed by the part's own label, giving lv1_tiles.
  ASSERT_EQ(
      Run({"convert", tiles, "-", "--part", "tiles", "--to", "acme", "--label-prefix", "lv1_"}),
      kExitOk)
      << Err;
  EXPECT_NE(Out.find("lv1_tiles\n  !byte $00, $01, $00, $00, $03, $02, $00, $00, $00, $00, $00, "
                     "$00\n"),
            std::string::npos)
      << Out;
  // Here the .c extension picks the source format. The array is named tilecolors, without the
  // hyphen of the option, and its size is the number of data bytes.
  ASSERT_EQ(Run({"convert", tiles, PathOf("t.c"), "--part", "tile-colors"}), kExitOk) << Err;
  const std::vector<uint8_t> c = ReadAll(PathOf("t.c"));
  EXPECT_NE(std::string(c.begin(), c.end())
                .find("const unsigned char tilecolors[3] = {\n  0x01, 0x02, 0x06\n};\n"),
            std::string::npos)
      << std::string(c.begin(), c.end());

  // The option is valid but this project has nothing to give for it, so the exit code blames the
  // file.
  EXPECT_EQ(Run({"convert", notiles, PathOf("x.bin"), "--part", "tiles"}), kExitBadFile);
  EXPECT_NE(Err.find("has no tiles: it uses no tiles"), std::string::npos) << Err;
  // Cell 2 holds 299, which doesn't fit the default 8-bit cells. The remedy is another option,
  // --cells 16, so this one is a usage error.
  EXPECT_EQ(Run({"convert", MakeBig(), PathOf("x.bin"), "--part", "map"}), kExitUsage);
  EXPECT_NE(Err.find("--cells 8: cell 2 of the map holds 299, over 255"), std::string::npos) << Err;
  // Neither failed run may leave an output file behind.
  EXPECT_FALSE(fs::exists(PathOf("x.bin")));
  // In turn: a picture format can't hold a part, --cells needs --part, 12 is not an accepted cell
  // width, and --screen-data doesn't combine with a part.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--part", "map", "--to", "bmp"},
                                             {"--cells", "16"},
                                             {"--part", "map", "--cells", "12"},
                                             {"--part", "tiles", "--screen-data"}}) {
    SCOPED_TRACE(testing::PrintToString(bad));
    std::vector<std::string> args = {"convert", tiles, PathOf("y.bin")};
    args.insert(args.end(), bad.begin(), bad.end());
    EXPECT_EQ(Run(args), kExitUsage) << Err;
  }
}

TEST_F(CliCharPadProjectTest, InfoListsTheProjectOfEveryVersion) {
  const std::string f = Fixture("text-mc-per-char-tiles-ctm8.ctm");
  const std::string g = Fixture("text-hi-per-tile-ctm82.ctm");
  if (!fs::exists(f) || !fs::exists(g)) GTEST_SKIP() << "fixture missing";
  ASSERT_EQ(Run({"info", f}), kExitOk) << Err;
  // Each line is looked for on its own, so the test doesn't fix their order or forbid others.
  for (const char* line : {"ctm-version: 8\n", "mode: text multicolor\n", "characters: 4\n",
                           "coloring: per character\n", "tiles: 3 of 2 x 2\n",
                           "map: 20 x 12 tiles\n", "materials: yes\n"})
    EXPECT_NE(Out.find(line), std::string::npos) << line << Out;
  ASSERT_EQ(Run({"info", g}), kExitOk) << Err;
  // The version with a decimal must appear in full on both lines that name it.
  for (const char* line :
       {"format: ctm 8.2\n", "ctm-version: 8.2\n", "mode: text hi-res\n", "coloring: per tile\n"})
    EXPECT_NE(Out.find(line), std::string::npos) << line << Out;
}

}  // namespace
