// glyphorix-cli on CharPad projects and per-character color files.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliTestSupport_test.h"
#include "document/FileIO.h"

namespace fs = std::filesystem;

namespace {

// Checks conversions of one game's project against the raw character and attribute files of the
// same game, which serve as the expected output.
class CliCharPadTest : public TCliTest {
 protected:
  void SetUp() override {
    // The base class is set up before the fixtures are looked for. A skip here keeps the test body
    // from running, so the tests may read the files without checking again.
    TCliTest::SetUp();
    for (const char* name : {"gyrorun_game_graphics10.ctm", "gyrorun_gamechars.bin",
                             "gyrorun_gameattribs.bin", "gyrorun_test_prototype_level_v5.ctm"})
      if (!fs::exists(Fixture(name))) GTEST_SKIP() << "fixture missing: " << Fixture(name);
  }
  static std::string Fixture(const std::string& name) {
    return (fs::path(GLYPHORIX_FIXTURES_DIR) / name).string();
  }
  // Drops the materials in the high nibbles and leaves the colors. The vector is taken by value,
  // so the caller's bytes stay as they were.
  static std::vector<uint8_t> LowNibbles(std::vector<uint8_t> bytes) {
    for (uint8_t& b : bytes) b &= 0x0F;
    return bytes;
  }
};

TEST_F(CliCharPadTest, InfoTellsWhatTheProjectHeldAndWhatWasLeftOut) {
  ASSERT_EQ(Run({"info", Fixture("gyrorun_game_graphics10.ctm")}), kExitOk) << Err;
  // The line break right after "characters: 256" matters: a note about left out characters would
  // come before it and fail the match.
  for (const char* line :
       {"format: ctm 7\n", "ctm-version: 7\n", "mode: text multicolor\n", "characters: 256\n",
        "coloring: per character\n", "tiles: none\n", "map: 40 x 25 characters\n",
        "materials: yes\n", "multicolor: yes\n", "background: 0\n", "d022: 10\n", "d023: 7\n"})
    EXPECT_NE(Out.find(line), std::string::npos) << line << Out;

  ASSERT_EQ(Run({"info", Fixture("gyrorun_test_prototype_level_v5.ctm")}), kExitOk) << Err;
  // 254 characters are fewer than a set holds but all are imported, so no note follows the number
  // here either.
  for (const char* line : {"format: ctm 5\n", "characters: 254\n", "map: 40 x 25 characters\n",
                           "materials: no\n", "d022: 12\n", "d023: 15\n"})
    EXPECT_NE(Out.find(line), std::string::npos) << line << Out;
}

TEST_F(CliCharPadTest, AProjectConvertsToTheGamesCharactersAndColors) {
  ASSERT_EQ(Run({"convert", Fixture("gyrorun_game_graphics10.ctm"), PathOf("chars.bin")}), kExitOk)
      << Err;
  // The project and the raw file must give the same 2048 bytes, so nothing is reordered on import.
  EXPECT_EQ(ReadAll(PathOf("chars.bin")), ReadAll(Fixture("gyrorun_gamechars.bin")));
  ASSERT_EQ(Run({"convert", Fixture("gyrorun_game_graphics10.ctm"), PathOf("colors.bin"), "--to",
                 "colors"}),
            kExitOk)
      << Err;
  // The project has materials: the file is CharPad's attribute layout, material and color.
  EXPECT_EQ(ReadAll(PathOf("colors.bin")), ReadAll(Fixture("gyrorun_gameattribs.bin")));

  // By content under another name only with --from.
  fs::copy_file(Fixture("gyrorun_game_graphics10.ctm"), PathOf("project.dat"));
  ASSERT_EQ(Run({"convert", PathOf("project.dat"), PathOf("x.bin"), "--from", "ctm"}), kExitOk)
      << Err;
  EXPECT_EQ(ReadAll(PathOf("x.bin")), ReadAll(Fixture("gyrorun_gamechars.bin")));
  // --offset is refused for a project as a usage error, although the file itself reads well.
  EXPECT_EQ(
      Run({"convert", Fixture("gyrorun_game_graphics10.ctm"), PathOf("y.bin"), "--offset", "2"}),
      kExitUsage);
}

TEST_F(CliCharPadTest, AColorFileRoundTripsInEveryViewMode) {
  // Only the low nibbles are expected back: a raw character file brings no materials, and
  // --color-ram-from takes just the color from each byte.
  const std::vector<uint8_t> attribs = LowNibbles(ReadAll(Fixture("gyrorun_gameattribs.bin")));
  // Each mode lays the characters out differently on screen. The file must still come back in
  // character order, which fails if colors are read by screen position in one direction only.
  for (const char* mode : {"1x1", "1x2", "2x1", "2x2"}) {
    ASSERT_EQ(Run({"convert", Fixture("gyrorun_gamechars.bin"), PathOf("set.gcs"),
                   "--color-ram-from", Fixture("gyrorun_gameattribs.bin"), "--view-mode", mode}),
              kExitOk)
        << Err;
    ASSERT_EQ(Run({"convert", PathOf("set.gcs"), PathOf("colors.bin"), "--to", "colors"}), kExitOk)
        << Err;
    EXPECT_EQ(ReadAll(PathOf("colors.bin")), attribs) << mode;
  }
}

// The project's colors belong to characters: whatever view mode shows the set, each character
// keeps its own color, and the picture is the one the same characters and colors give when loaded
// from the raw files.
TEST_F(CliCharPadTest, ProjectColorsFollowTheirCharactersInEveryViewMode) {
  // Unlike the round trip from raw files, the attributes are compared unmasked, because a project
  // brings its materials along.
  const std::vector<uint8_t> attribs = ReadAll(Fixture("gyrorun_gameattribs.bin"));
  const std::string project = Fixture("gyrorun_game_graphics10.ctm");
  for (const char* mode : {"1x1", "1x2", "2x1", "2x2"}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(Run({"convert", project, PathOf("colors.bin"), "--to", "colors", "--view-mode", mode}),
              kExitOk)
        << Err;
    EXPECT_EQ(ReadAll(PathOf("colors.bin")), attribs);
    ASSERT_EQ(Run({"convert", project, PathOf("project.png"), "--view-mode", mode}), kExitOk) << Err;
    // The raw files hold only characters and attributes, so the options supply what the project
    // carries itself: multicolor, the color RAM rule and the three shared colors 0, 10 and 7.
    ASSERT_EQ(Run({"convert", Fixture("gyrorun_gamechars.bin"), PathOf("raw.png"), "--multicolor",
                   "--c64-rule", "--color-ram-from", Fixture("gyrorun_gameattribs.bin"),
                   "--background", "0", "--d022", "10", "--d023", "7", "--view-mode", mode}),
              kExitOk)
        << Err;
    // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of two whole pictures.
    EXPECT_TRUE(ReadAll(PathOf("project.png")) == ReadAll(PathOf("raw.png")));
  }
}

TEST_F(CliCharPadTest, BadProjectsAndColorFilesAreFileErrorsNamingTheFile) {
  std::vector<uint8_t> cut = ReadAll(Fixture("gyrorun_game_graphics10.ctm"));
  // The project needs 2048 bytes of characters, 256 of attributes and at least one for each of its
  // 1000 map cells, so 3000 bytes end before the data does.
  cut.resize(3000);
  WriteAll(PathOf("cut.ctm"), cut);
  EXPECT_EQ(Run({"convert", PathOf("cut.ctm"), PathOf("o.bin")}), kExitBadFile);
  EXPECT_NE(Err.find(PathOf("cut.ctm")), std::string::npos) << Err;

  // A color file has one byte for each character, so 300 bytes are more than the 256 characters
  // can use.
  WriteAll(PathOf("long.bin"), std::vector<uint8_t>(300, 1));
  EXPECT_EQ(Run({"convert", Fixture("gyrorun_gamechars.bin"), PathOf("o.bin"), "--color-ram-from",
                 PathOf("long.bin")}),
            kExitBadFile);
  EXPECT_NE(Err.find(PathOf("long.bin")), std::string::npos) << Err;
  // Both failed runs named this output, so neither may have created it.
  EXPECT_FALSE(fs::exists(PathOf("o.bin")));
}

}  // namespace

namespace {

// The materials come into the set and stay with it: through the native file and a written project
// the attribute layout is still CharPad's own.
TEST_F(CliCharPadTest, MaterialsStayWithTheSetThroughTheNativeFileAndAWrittenProject) {
  // Kept unmasked: a material lost on either route would leave a zero high nibble and fail the
  // comparison.
  const std::vector<uint8_t> attribs = ReadAll(Fixture("gyrorun_gameattribs.bin"));
  ASSERT_EQ(Run({"convert", Fixture("gyrorun_game_graphics10.ctm"), PathOf("set.gcs")}), kExitOk)
      << Err;
  ASSERT_EQ(Run({"convert", PathOf("set.gcs"), PathOf("colors.bin"), "--to", "colors"}), kExitOk)
      << Err;
  EXPECT_EQ(ReadAll(PathOf("colors.bin")), attribs);
  // The input is now a native file and not a project, so the project is built from the document
  // alone. The materials reach it only if the native file stored them.
  ASSERT_EQ(Run({"convert", PathOf("set.gcs"), PathOf("back.ctm")}), kExitOk) << Err;
  ASSERT_EQ(Run({"convert", PathOf("back.ctm"), PathOf("colors2.bin"), "--to", "colors"}),
            kExitOk)
      << Err;
  EXPECT_EQ(ReadAll(PathOf("colors2.bin")), attribs);
  // Reading the written project again shows that it declares its materials, and doesn't just yield
  // matching bytes.
  ASSERT_EQ(Run({"info", PathOf("back.ctm")}), kExitOk) << Err;
  EXPECT_NE(Out.find("materials: yes\n"), std::string::npos) << Out;
}

}  // namespace
