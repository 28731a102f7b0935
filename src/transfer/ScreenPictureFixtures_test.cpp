// Real sets laid out as screens, drawn as pictures, and imported back: the picture must come back
// pixel for pixel, with no more characters than it has distinct cells.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "document/FileIO.h"
#include "transfer/CtmProject.h"
#include "transfer/PngFile.h"
#include "transfer/ScreenPicture.h"
#include "transfer/ScreenPictureTest_test.h"

namespace {

namespace fs = std::filesystem;
using K = TScreenPictureKind;

fs::path Fixture(const std::string& name) { return fs::path(GLYPHORIX_FIXTURES_DIR) / name; }

// Copies as much as both sides hold: a shorter file leaves the remaining characters empty, a
// longer one is cut.
TCharsetBytes SetOfBytes(const std::vector<uint8_t>& bytes) {
  TCharsetBytes set{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), set.size()), set.begin());
  return set;
}

// Cells are compared by their 192 color bytes, so one shape in two colors counts twice. That makes
// the result an upper bound for the characters an exact import needs.
int DistinctCells(const TRgbImage& picture) {
  std::set<std::vector<uint8_t>> cells;
  for (int row = 0; row < picture.Height / 8; ++row)
    for (int col = 0; col < picture.Width / 8; ++col) {
      std::vector<uint8_t> cell;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          const TRgb c = picture.At(8 * col + x, 8 * row + y);
          cell.insert(cell.end(), {c.r, c.g, c.b});
        }
      cells.insert(cell);
    }
  return int(cells.size());
}

// What RenderScreen needs to draw a screen, kept together so that each case can build its own.
struct TRealScreen {
  TCharsetBytes Set{};
  TCharScreen Screen;
  TCellLook Look;
};

// The Gyro Run level as the game shows it: its map over its characters, each cell in its
// character's color, under the C64 rule.
TRealScreen GyroRunLevel() {
  const std::string file = Fixture("gyrorun_test_prototype_level_v5.ctm").string();
  const std::vector<uint8_t> bytes = ReadFileBytes(file, 1 << 20);
  const TCtmProject project = ParseCtmProject(bytes.data(), bytes.size(), file);
  TRealScreen s;
  s.Set = SetOfBytes(project.Characters);
  s.Screen = TCharScreen(project.MapWidth, project.MapHeight);
  for (int i = 0; i < project.MapWidth * project.MapHeight; ++i) {
    // The remainder keeps a map entry inside the character count, so the attribute lookup below
    // has an entry for it.
    const int code = project.Map[size_t(i)] % project.CharacterCount();
    s.Screen.At(i % project.MapWidth, i / project.MapWidth) = {
        uint8_t(code), uint8_t(project.Attributes[size_t(code)] & 15)};
  }
  // Both flags together let bit 3 of each cell's color decide between hi-res and multicolor.
  s.Look.Multicolor = s.Look.C64ColorRule = true;
  for (int k = 0; k < 3; ++k) s.Look.Globals[k] = project.Backgrounds[size_t(k)];
  return s;
}

// A 40 x 25 screen of a set's first `count` characters in every order and color.
TRealScreen Scattered(const std::string& name, int count, bool multicolor) {
  TRealScreen s;
  s.Set = SetOfBytes(ReadFileBytes(Fixture(name).string(), 1 << 20));
  s.Screen = TCharScreen(40, 25);
  // 37 shares no factor with 192 or 256, so 1000 steps reach every code below either count. Colors
  // run from 1 to 15 and leave out 0, the background, which would hide a shape. Cell 6, for
  // instance, gets code 222 % 192 = 30 and color 7 when count is 192.
  for (int i = 0; i < 1000; ++i)
    s.Screen.At(i % 40, i / 40) = {uint8_t(i * 37 % count), uint8_t(1 + i % 15)};
  s.Look.Multicolor = multicolor;
  s.Look.Globals[0] = 0;
  s.Look.Globals[1] = 10;
  s.Look.Globals[2] = 7;
  return s;
}

// No shared color is given to the converter, so it has to find ones that make every cell exact.
// Each case covers one kind.
TEST(ScreenPictureFixtures, RealScreensComeBackPixelForPixel) {
  struct TCase {
    const char* Name;
    const char* File;
    K Kind;
    std::function<TRealScreen()> Make;
  };
  // File is named apart from Make so that its presence can be tested before Make tries to read it.
  const std::vector<TCase> cases = {
      {"Gyro Run level under the rule", "gyrorun_test_prototype_level_v5.ctm", K::C64Rule,
       GyroRunLevel},
      {"a hi-res font in many colors", "iwigley_thundercats_FONT.bin", K::Hires,
       [] { return Scattered("iwigley_thundercats_FONT.bin", 192, false); }},
      {"a multicolor game set", "gyrorun_gamechars.bin", K::Multicolor,
       [] { return Scattered("gyrorun_gamechars.bin", 256, true); }},
  };
  // The process id keeps runs at the same time from writing over each other's file.
  const fs::path dir = fs::temp_directory_path() / ("glyphorix-screen-picture-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The skip leaves the whole test, so the cases after a missing fixture do not run either.
    if (!fs::exists(Fixture(c.File))) GTEST_SKIP() << "fixture missing: " << Fixture(c.File);
    const TRealScreen real = c.Make();
    const TRgbImage picture = RenderScreen(real.Set, real.Screen, real.Look);
    // Through a PNG file, as the user hands it over.
    const std::string file = (dir / "screen.png").string();
    WriteFileAtomically(file, EncodePngFile(picture, file));
    std::vector<uint8_t> transparent;
    const TRgbImage read = ReadScreenPictureFile(file, &transparent);
    // Stops here if the file changed a pixel, since the comparisons below take the picture as
    // drawn for the truth.
    ASSERT_EQ(read.Pixels, picture.Pixels);

    TScreenPictureOptions options;
    options.Kind = c.Kind;
    const TScreenPicture r = ConvertScreenPicture(IndexPicture(read, &transparent), options);
    EXPECT_TRUE(r.Report.PaletteExact);
    // Together with no merged cells this means that each cell kept its own shape and colors.
    EXPECT_EQ(r.Report.InexactCells, 0);
    EXPECT_EQ(r.Report.MergedCells, 0);
    // May be lower than the count of cells, as cells of one shape in different colors share a
    // character.
    EXPECT_LE(r.Report.Characters, DistinctCells(picture));
    // The pixels are compared inside the condition, so a failure reports false rather than
    // printing the pixel data.
    EXPECT_TRUE(RenderScreen(r.Characters, r.Screen, LookOfResult(r)).Pixels == picture.Pixels);
  }
  fs::remove_all(dir);
}

// Draws a screen with the set, maps it back onto the same set and expects the codes it was drawn
// with, apart from one cell altered on purpose.
TEST(ScreenPictureFixtures, TextDrawnWithASetMapsOntoItsScreenCodes) {
  const fs::path font = Fixture("iwigley_thundercats_FONT.bin");
  if (!fs::exists(font)) GTEST_SKIP() << "fixture missing: " << font;
  const TCharsetBytes set = SetOfBytes(ReadFileBytes(font.string(), 1 << 20));
  // A character's code is the lowest one drawn alike.
  auto canonical = [&](int code) {
    // The converter keeps the lowest code among equal fits, so a duplicate character comes back as
    // its first twin and the expected code must be reduced the same way.
    for (int other = 0; other < code; ++other)
      if (std::equal(&set[size_t(8 * other)], &set[size_t(8 * other + 8)], &set[size_t(8 * code)]))
        return other;
    return code;
  };
  TRealScreen s;
  s.Set = set;
  s.Screen = TCharScreen(40, 2, {32, 14});
  const std::string text = "THUNDERCATS HO";
  // The low six bits turn capital letters into screen codes: T is 84 and becomes 20, while a space
  // stays 32.
  for (size_t i = 0; i < text.size(); ++i) s.Screen.At(int(i), 0).Code = uint8_t(text[i] & 63);
  // Color 6 is the background here and would make the character invisible, so 1 stands in for it.
  // Cell 39 gets code 195 % 192 = 3 and color 7.
  for (int i = 0; i < 40; ++i) s.Screen.At(i, 1) = {uint8_t(i * 5 % 192), uint8_t(i % 16 == 6 ? 1 : i % 16)};
  s.Look.Globals[0] = 6;
  TRgbImage picture = RenderScreen(s.Set, s.Screen, s.Look);
  // One cell that is no character of the set: a block with a dot cut out.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture.Set(8 * 39 + x, y, PaletteColor(x == 3 && y == 3 ? 6 : 1));

  TScreenPictureOptions options;
  // The options hold a pointer, so the set has to live until the conversion is done.
  options.OntoSet = &set;
  options.Background = 6;
  const TScreenPicture r = ConvertScreenPicture(IndexPicture(picture), options);
  EXPECT_EQ(r.Characters, set);
  // The first row stops at column 38 because the cell after it is the one painted over.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < (row == 0 ? 39 : 40); ++col) {
      EXPECT_EQ(r.Screen.At(col, row).Code, canonical(s.Screen.At(col, row).Code)) << col << "," << row;
    }
  EXPECT_EQ(r.Report.InexactCells, 1);
  // Only a lower bound, since how close the nearest character comes depends on the set.
  EXPECT_GE(r.Report.InexactPixels, 1);
}

}  // namespace
