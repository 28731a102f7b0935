#include "transfer/CharPadScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "document/FileIO.h"
#include "render/ScreenRender.h"
#include "testing/VicModel.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Fixture(const std::string& name) {
  const fs::path path = fs::path(GLYPHORIX_FIXTURES_DIR) / name;
  if (!fs::exists(path)) return {};
  return ReadFileBytes(path.string(), 1 << 20);
}

// Pixels of the document's screen picture that differ from what the VIC-II shows for the same
// character set, screen codes and color RAM.
int PixelsUnlikeTheVic(const TCharsetDocument& doc, const uint8_t* charset, bool multicolor) {
  const TCharScreen& screen = *doc.Screen;
  std::vector<uint8_t> codes, colors;
  for (const TScreenCell& c : screen.Cells()) {
    codes.push_back(c.Code);
    colors.push_back(c.Color);
  }
  const TIndexImage picture = RenderScreen(doc.PackCharset(), screen, ScreenLookOf(doc.Settings()));
  const std::array<uint8_t, 3> shared = {doc.GlobalBackgroundColor, doc.GlobalColor1,
                                         doc.GlobalColor2};
  int wrong = 0;
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x)
      wrong += picture.At(x, y) != VicScreenPixel(charset, codes.data(), colors.data(),
                                                  screen.Width(), multicolor, shared, x, y);
  return wrong;
}

// The Gyro Run test level, read straight from its bytes: a 20-byte header, 254 characters, one
// color a character, then the 40 x 25 map of 16-bit cells. The screen must hold that map with
// each cell colored by its character, and show on every pixel what the C64 shows.
TEST(CharPadScreen, TheGyroRunLevelComesOutAsItsBytesSayAndShowsAsTheVicDoes) {
  const std::vector<uint8_t> file = Fixture("gyrorun_test_prototype_level_v5.ctm");
  if (file.empty()) GTEST_SKIP() << "fixture missing";
  ASSERT_EQ(file.size(), 4306u);
  const uint8_t* chars = &file[20];
  const uint8_t* attribs = chars + 254 * 8;
  const uint8_t* map = attribs + 254;
  TCharsetDocument doc;
  ImportCharPadFile(doc, (fs::path(GLYPHORIX_FIXTURES_DIR) / "gyrorun_test_prototype_level_v5.ctm").string());
  ASSERT_TRUE(doc.Screen);
  ASSERT_EQ(doc.Screen->Width(), 40);
  ASSERT_EQ(doc.Screen->Height(), 25);
  int unlike = 0;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 40; ++x) {
      const int code = map[2 * (40 * y + x)] | map[2 * (40 * y + x) + 1] << 8;
      unlike += doc.Screen->At(x, y) != TScreenCell{uint8_t(code), uint8_t(attribs[code] & 15)};
    }
  EXPECT_EQ(unlike, 0);
  EXPECT_FALSE(doc.Modified());
  std::vector<uint8_t> charset(2048, 0);
  std::copy(chars, chars + 254 * 8, charset.begin());
  EXPECT_EQ(PixelsUnlikeTheVic(doc, charset.data(), true), 0);
  // The same screen in hi-res: every cell's set pixels in its full color RAM value.
  doc.Multicolor = false;
  EXPECT_EQ(PixelsUnlikeTheVic(doc, charset.data(), false), 0);
}

// The c64lib pictures: every version of one picture gives the same screen, a map of 2 x 2 tiles
// expanded into the tiles' characters and colored per character or per tile as the project says.
TEST(CharPadScreen, TheC64libMapsExpandTheirTilesAndTakeTheirColoring) {
  const char* const parts[] = {"per-char-notiles", "per-char-tiles", "per-tile"};
  const char* const versions[] = {"ctm5", "ctm6", "ctm7", "ctm8", "ctm8-beta", "ctm82"};
  int checked = 0;
  for (const char* mode : {"hi", "mc"})
    for (const char* part : parts)
      for (const char* version : versions) {
        const std::string name =
            std::string("charpad/text-") + mode + "-" + part + "-" + version + ".ctm";
        const std::vector<uint8_t> file = Fixture(name);
        if (file.empty()) continue;
        ++checked;
        const TCharPadProject project = ParseCharPadProject(file.data(), file.size(), name);
        const TCtmProject& p = project.Project;
        TCharsetDocument doc;
        ApplyCharPadProject(doc, project);
        ASSERT_TRUE(doc.Screen) << name;
        const TCharScreen& s = *doc.Screen;
        const bool tiles = std::string(part) != "per-char-notiles";
        EXPECT_EQ(s.Width(), 40) << name;
        EXPECT_EQ(s.Height(), tiles ? 24 : 25) << name;
        EXPECT_EQ(s.TileGrid,
                  tiles ? std::optional<TTileGrid>(TTileGrid{2, 2, 0, 0}) : std::nullopt)
            << name << ": a map of tiles stays one";
        int unlike = 0;
        for (int y = 0; y < s.Height(); ++y)
          for (int x = 0; x < s.Width(); ++x) {
            int code = 0, color = 0;
            if (tiles) {
              const int tile = p.Map[size_t(y / 2) * 20 + size_t(x / 2)];
              code = p.TileCells[size_t(tile) * 4 + size_t(y % 2) * 2 + size_t(x % 2)];
              color = p.Coloring == cpcPerTile ? p.TileColors[size_t(tile)] & 15
                                               : p.Attributes[size_t(code)] & 15;
            } else {
              code = p.Map[size_t(y) * 40 + size_t(x)];
              color = p.Attributes[size_t(code)] & 15;
            }
            unlike += s.At(x, y) != TScreenCell{uint8_t(code), uint8_t(color)};
          }
        EXPECT_EQ(unlike, 0) << name;
        std::vector<uint8_t> charset(2048, 0);
        std::copy(p.Characters.begin(), p.Characters.end(), charset.begin());
        EXPECT_EQ(PixelsUnlikeTheVic(doc, charset.data(), project.Multicolor), 0) << name;
      }
  if (checked == 0) GTEST_SKIP() << "fixtures missing";
  EXPECT_EQ(checked, 30);
}

TEST(CharPadScreen, AProjectWithoutAMapBringsNoScreen) {
  TCharPadProject project;
  EXPECT_FALSE(ScreenFromProject(project));
}

// Only tiles the document can hold make the screen a map of tiles; wider ones come in as
// characters alone.
TEST(CharPadScreen, AMapOfTilesTooLargeForTheDocumentIsAMapOfCharacters) {
  for (int width : {10, 11}) {
    TCharPadProject project;
    TCtmProject& p = project.Project;
    p.TilesOn = true;
    p.TileWidth = width;
    p.TileHeight = 1;
    p.TileCells.assign(size_t(width), 1);
    p.MapWidth = 2;
    p.MapHeight = 1;
    p.Map = {0, 0};
    project.KeptCount = 2;
    const auto screen = ScreenFromProject(project);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->Width(), 2 * width);
    EXPECT_EQ(screen->At(width, 0).Code, 1);
    EXPECT_EQ(screen->TileGrid,
              width <= 10 ? std::optional<TTileGrid>(TTileGrid{width, 1, 0, 0}) : std::nullopt)
        << width;
  }
}

}  // namespace
