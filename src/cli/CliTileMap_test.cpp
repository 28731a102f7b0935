// glyphorix-cli on native documents with tiles: the parts tiles, tile-colors and map, info's map
// line and --to ctm, from a screen that is a map of tiles (its tile numbers read back from its
// blocks) or a map of characters.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliTestSupport_test.h"
#include "document/CharsetDocument.h"
#include "transfer/CtmProject.h"

namespace fs = std::filesystem;

namespace {

// Tests share the folder and the Out and Err strings of TCliTest. Each Run replaces both strings,
// so a message has to be checked before the next Run or Output call.
class CliTileMapTest : public TCliTest {
 protected:
  static std::string Fixture(const std::string& name) {
    return (fs::path(GLYPHORIX_FIXTURES_DIR) / "charpad" / name).string();
  }
  // Parses the file with the project reader directly rather than through a command, so the tests
  // have values to compare the commands' output with.
  TCtmProject ReadProject(const std::string& path) {
    const std::vector<uint8_t> f = ReadAll(path);
    return ParseCtmProject(f.data(), f.size(), path);
  }
  // What `convert IN part.bin ARGS...` writes (raw unless ARGS say otherwise), failing the test
  // when it does not succeed.
  std::string Output(const std::string& in, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"convert", in, PathOf("part.bin")};
    all.insert(all.end(), args.begin(), args.end());
    // Calls share the name part.bin. Without the removal, a convert that wrote nothing would hand
    // back the bytes of the call before.
    fs::remove(PathOf("part.bin"));
    // EXPECT, not ASSERT: gtest's fatal checks need a function that returns void.
    EXPECT_EQ(Run(all), kExitOk) << Err;
    const std::vector<uint8_t> bytes = ReadAll(PathOf("part.bin"));
    return {bytes.begin(), bytes.end()};
  }
  // A native file of two 2 x 1 tiles (1 2 and 3 4) and a 5 x 2 screen, its grid (when given)
  // from column 1: 9 | 3 4 | 1 2 and 9 | 1 2 | `last` 2, the first column outside the map.
  std::string MakeNative(bool grid, uint8_t last = 1) {
    TCharsetDocument doc;
    TTileSet set;
    set.Width = 2;
    set.Height = 1;
    set.Tiles = {{{1, 2}, 0, 0, ""}, {{3, 4}, 0, 0, ""}};
    doc.Tiles = std::make_shared<const TTileSet>(set);
    doc.Screen = std::make_unique<TCharScreen>(5, 2);
    // From column 1 the rows read 3 4, 1 2 and 1 2, `last` 2, which are the tiles 1, 0 and 0, 0
    // when `last` is 1. With 7 the last block is 7 2, which is neither tile.
    const uint8_t codes[2][5] = {{9, 3, 4, 1, 2}, {9, 1, 2, last, 2}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 5; ++x) doc.Screen->At(x, y).Code = codes[y][x];
    // Tiles of 2 x 1 cells, the first at column 1, row 0. The four columns left of the five hold
    // two tiles, so the map is 2 x 2.
    if (grid) doc.Screen->TileGrid = TTileGrid{2, 1, 1, 0};
    // The name depends on `grid` alone, so a second call with the same `grid` overwrites the first
    // file, whatever `last` is.
    const std::string path = PathOf(grid ? "grid.gcs" : "nogrid.gcs");
    doc.SaveToFile(path);
    return path;
  }
};

// A project read, saved as a native file: its parts come out of the native file as the project's
// own, in every layout, and written back as a project it keeps its map of tiles.
TEST_F(CliTileMapTest, AProjectSavedAsANativeFileGivesTheProjectsOwnParts) {
  int projects = 0;
  for (const char* name : {"text-hi-per-char-tiles-ctm5.ctm", "text-mc-per-char-tiles-ctm8.ctm",
                           "text-hi-per-tile-ctm82.ctm", "text-mc-per-tile-ctm6.ctm",
                           "text-hi-per-tile-ctm8-beta.ctm"}) {
    const std::string ctm = Fixture(name);
    // One absent fixture is passed over; the test is skipped only when none of them was found.
    if (!fs::exists(ctm)) continue;
    ++projects;
    SCOPED_TRACE(name);
    const TCtmProject read = ReadProject(ctm);
    const std::string gcs = PathOf("project.gcs");
    ASSERT_EQ(Run({"convert", ctm, gcs}), kExitOk) << Err;
    std::vector<std::vector<std::string>> parts = {
        {"--part", "map"},
        {"--part", "map", "--cells", "16"},
        {"--part", "map", "--to", "prg", "--start", "$c000"},
        {"--part", "map", "--to", "ca65", "--label-prefix", "lv_"},
        {"--part", "tiles"},
        {"--part", "tiles", "--cells", "16", "--to", "kickass"}};
    // Asked for only when the project colors per tile, because Output expects success and the part
    // is refused for tiles without such colors.
    if (read.Coloring == cpcPerTile) parts.push_back({"--part", "tile-colors", "--to", "c"});
    for (const auto& part : parts) {
      SCOPED_TRACE(testing::PrintToString(part));
      const std::string fromProject = Output(ctm, part);
      // Two empty outputs would compare equal below, so the first must hold something.
      EXPECT_FALSE(fromProject.empty());
      EXPECT_EQ(Output(gcs, part), fromProject);
    }
    // The expected bytes come from the parsed project, not from another convert, so an error
    // common to both inputs would still show. One byte an entry is enough: with three tiles the
    // numbers end at 2.
    std::vector<uint8_t> map8;
    for (uint16_t c : read.Map) map8.push_back(uint8_t(c));
    EXPECT_EQ(Output(gcs, {"--part", "map"}), std::string(map8.begin(), map8.end()));

    ASSERT_EQ(Run({"info", gcs}), kExitOk) << Err;
    for (const std::string line : {"tiles: 3 of 2 x 2\n", "map: 20 x 12 tiles\n"})
      EXPECT_NE(Out.find(line), std::string::npos) << line << Out;

    // The way back starts from the native file alone, so the tile size and the map compared below
    // must have survived in it.
    ASSERT_EQ(Run({"convert", gcs, PathOf("back.ctm")}), kExitOk) << Err;
    const TCtmProject back = ReadProject(PathOf("back.ctm"));
    EXPECT_TRUE(back.TilesOn);
    EXPECT_EQ(back.TileCells, read.TileCells);
    EXPECT_EQ(back.MapWidth, read.MapWidth);
    EXPECT_EQ(back.MapHeight, read.MapHeight);
    EXPECT_EQ(back.Map, read.Map);
  }
  if (!projects) GTEST_SKIP() << "fixture missing";
}

TEST_F(CliTileMapTest, AMapOfTilesGivesTileNumbersAndABlockOfNoTileIsAnErrorNamingIt) {
  const std::string good = MakeNative(true);
  // The braces make a string of four chars. A literal would end at its first zero byte, and tile
  // number 0 is one.
  EXPECT_EQ(Output(good, {"--part", "map"}), std::string({1, 0, 0, 0}));
  EXPECT_EQ(Output(good, {"--part", "tiles"}), std::string({1, 2, 3, 4}));
  ASSERT_EQ(Run({"info", good}), kExitOk) << Err;
  EXPECT_NE(Out.find("screen: 5 x 2\ntiles: 2 of 2 x 1\nmap: 2 x 2 tiles\n"), std::string::npos)
      << Out;
  ASSERT_EQ(Run({"convert", good, PathOf("good.ctm")}), kExitOk) << Err;
  EXPECT_EQ(ReadProject(PathOf("good.ctm")).Map, (std::vector<uint16_t>{1, 0, 0, 0}));

  // This overwrites the file `good` names, as both are grid.gcs, so the checks of the good map
  // have to come first.
  const std::string bad = MakeNative(true, 7);
  // Blocks and cells count from 0, column first. Block 1, 1 starts at column 1 + 1 * 2 = 3 of row
  // 1 and is two cells wide, so it ends at column 4.
  const std::string block = "block 1, 1 (cells 3, 1 to 4, 1)";
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--part", "map"}, {"--to", "ctm"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    std::vector<std::string> all = {"convert", bad, PathOf("bad.out")};
    all.insert(all.end(), args.begin(), args.end());
    EXPECT_EQ(Run(all), kExitBadFile);
    EXPECT_NE(Err.find("the screen is a map of 2 x 1 tiles, but its " + block + " matches no tile"),
              std::string::npos)
        << Err;
    // A refused convert must not leave an output file behind, which a build script could take for
    // a result.
    EXPECT_FALSE(fs::exists(PathOf("bad.out")));
  }
  // What stops a convert is only reported by info: it still succeeds, counts the blocks without a
  // tile and names the first.
  ASSERT_EQ(Run({"info", bad}), kExitOk) << Err;
  EXPECT_NE(Out.find("map: 2 x 2 tiles (1 block matches no tile, the first " + block + ")\n"),
            std::string::npos)
      << Out;
}

TEST_F(CliTileMapTest, WithoutAGridTheMapIsTheScreensCharacters) {
  const std::string plain = MakeNative(false);
  // Without a grid column 0 counts too, so the 9s are in the map: 5 x 2 = 10 codes, row by row.
  EXPECT_EQ(Output(plain, {"--part", "map"}), std::string({9, 3, 4, 1, 2, 9, 1, 2, 1, 2}));
  // Each code becomes two bytes, low byte first, so 9 is written as 9, 0 and the ten codes take 20
  // bytes.
  EXPECT_EQ(Output(plain, {"--part", "map", "--cells", "16"}),
            std::string({9, 0, 3, 0, 4, 0, 1, 0, 2, 0, 9, 0, 1, 0, 2, 0, 1, 0, 2, 0}));
  ASSERT_EQ(Run({"info", plain}), kExitOk) << Err;
  EXPECT_NE(Out.find("map: 5 x 2 characters\n"), std::string::npos) << Out;
}

TEST_F(CliTileMapTest, PartsANativeFileDoesNotHoldAreRefused) {
  TCharsetDocument empty;
  empty.SaveToFile(PathOf("empty.gcs"));
  ASSERT_EQ(Run({"info", PathOf("empty.gcs")}), kExitOk) << Err;
  EXPECT_EQ(Out.find("tiles:"), std::string::npos) << Out;
  EXPECT_EQ(Out.find("map:"), std::string::npos) << Out;
  // The exit code tells two kinds of refusal apart: kExitBadFile when the file lacks the part
  // asked for, kExitUsage when an option does not fit this kind of input.
  const struct {
    std::string in;
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {PathOf("empty.gcs"), {"--part", "tiles"}, kExitBadFile, "has no tiles: it has no tiles"},
      {PathOf("empty.gcs"), {"--part", "map"}, kExitBadFile, "has no map: it has no screen"},
      {MakeNative(true),
       {"--part", "tile-colors"},
       kExitBadFile,
       "has no tile-colors: its tiles are not colored per tile"},
      {MakeNative(true),
       {"--part", "map", "--keep-chars", "0-9"},
       kExitUsage,
       "--keep-chars applies only to ctm input"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> all = {"convert", c.in, PathOf("no.bin")};
    all.insert(all.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(all), c.code);
    EXPECT_NE(Err.find(c.message), std::string::npos) << Err;
    EXPECT_FALSE(fs::exists(PathOf("no.bin")));
  }
  // A plain 2048-byte set can never have a map, so asking for one is a usage error, unlike the
  // native file above that merely has no screen.
  WriteAll(PathOf("set.bin"), std::vector<uint8_t>(2048, 0));
  EXPECT_EQ(Run({"convert", PathOf("set.bin"), PathOf("no.bin"), "--part", "map"}), kExitUsage);
  EXPECT_NE(Err.find("--part map applies only to ctm and gcs input"), std::string::npos) << Err;
}

}  // namespace
