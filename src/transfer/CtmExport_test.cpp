#include "transfer/CtmExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "transfer/CharPadImport.h"
#include "transfer/CharPadScreen.h"

namespace {

namespace fs = std::filesystem;

TCtmProject Reread(const TCharsetDocument& doc) {
  const std::vector<uint8_t> written = WriteCtmVersion7(CtmProjectOfDocument(doc));
  return ParseCtmProject(written.data(), written.size(), "written.ctm");
}

// A project's map of characters opens as the screen and goes out again as the same map, so a
// project opened and written back keeps the level it held.
TEST(CtmExport, EveryCharacterMapFixtureKeepsItsMapThroughTheDocument) {
  int maps = 0;
  const fs::path dir = fs::path(GLYPHORIX_FIXTURES_DIR) / "charpad";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "fixtures missing";
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string path = entry.path().string();
    if (entry.path().extension() != ".ctm") continue;
    const std::vector<uint8_t> bytes = ReadFileBytes(path, 1 << 20);
    const TCtmProject read = ParseCtmProject(bytes.data(), bytes.size(), path);
    if (read.TilesOn || read.MapWidth == 0 || read.CharacterCount() > 256) continue;
    ++maps;
    TCharsetDocument doc;
    ApplyCharPadProject(doc, KeepCharPadCharacters(read, {}, path));
    ASSERT_TRUE(doc.Screen) << path;
    const TCtmProject back = Reread(doc);
    EXPECT_FALSE(back.TilesOn) << path;
    EXPECT_EQ(back.MapWidth, read.MapWidth) << path;
    EXPECT_EQ(back.MapHeight, read.MapHeight) << path;
    EXPECT_EQ(back.Map, read.Map) << path;
  }
  EXPECT_GE(maps, 4) << "the fixtures with a map of characters were all read";
}

// What the map of a written project holds, for documents built to show each rule.
TEST(CtmExport, TheScreenIsTheMapOfAProjectWithoutTiles) {
  struct TCase {
    const char* Name;
    bool Ecm;
    bool Tiles;
  } cases[] = {{"hi-res", false, false}, {"ECM, banks kept", true, false}, {"tiles", false, true}};
  for (const TCase& c : cases) {
    TCharsetDocument doc;
    doc.SetEcm(c.Ecm);
    doc.Screen = std::make_unique<TCharScreen>(3, 2);
    const uint8_t codes[] = {0, 65, 130, 195, 255, 7};
    for (int i = 0; i < 6; ++i) doc.Screen->At(i % 3, i / 3) = {codes[i], uint8_t(i + 1)};
    if (c.Tiles) {
      auto tiles = std::make_shared<TTileSet>();
      tiles->Tiles.push_back(tiles->BlankTile());
      doc.Tiles = tiles;
    }
    const TCtmProject back = Reread(doc);
    if (c.Tiles) {
      // A map of tiles holds tile numbers: the characters of the screen have no place there.
      EXPECT_TRUE(back.TilesOn) << c.Name;
      EXPECT_EQ(back.MapWidth * back.MapHeight, 0) << c.Name;
      continue;
    }
    EXPECT_EQ(back.MapWidth, 3) << c.Name;
    EXPECT_EQ(back.MapHeight, 2) << c.Name;
    EXPECT_TRUE(std::equal(back.Map.begin(), back.Map.end(), std::begin(codes), std::end(codes)))
        << c.Name;
    // Opened again, the map is the screen's codes once more.
    TCharsetDocument again;
    ApplyCharPadProject(again, KeepCharPadCharacters(back, {}, "written.ctm"));
    ASSERT_TRUE(again.Screen) << c.Name;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(again.Screen->At(i % 3, i / 3).Code, codes[i]) << c.Name;
  }
}

}  // namespace
