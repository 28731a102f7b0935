// CharPad projects in extended color mode: read with their 64 (or 256) images, four backgrounds,
// per-item colors and the map's screen codes as they are, and written back in the mode.
#include <gtest/gtest.h>

#include "render/CellLook.h"
#include "render/ScreenRender.h"
#include "testing/VicModel.h"
#include "transfer/CharPadImport.h"
#include "transfer/CharPadScreen.h"
#include "transfer/CtmProject.h"

namespace {

// An ECM project of `count` items (64 or 256), colored per item, with a 4 x 1 map of codes from
// every bank.
TCtmProject EcmProject(int count) {
  TCtmProject p;
  p.Version = 7;
  p.Mode = cdmTextEcm;
  p.Coloring = cpcPerCharacter;
  p.Backgrounds = {6, 2, 5, 14};
  p.CharacterColor = 1;
  for (int c = 0; c < count; ++c) {
    for (int y = 0; y < 8; ++y) p.Characters.push_back(uint8_t((c & 63) * 3 + y));
    p.Attributes.push_back(uint8_t(c % 16));
  }
  p.MapWidth = 4;
  p.MapHeight = 1;
  p.Map = {uint16_t(5), uint16_t(count > 64 ? 69 : 6), uint16_t(count > 64 ? 200 : 7),
           uint16_t(63)};
  return p;
}

TEST(CharPadEcm, AnEcmProjectReadsAsItsImagesOnFourBackgrounds) {
  for (int count : {64, 256}) {
    SCOPED_TRACE(count);
    const std::vector<uint8_t> file = WriteCtmVersion7(EcmProject(count));
    const TCharPadProject project = ParseCharPadProject(file.data(), file.size(), "ecm.ctm");
    EXPECT_TRUE(project.Ecm);
    EXPECT_EQ(project.Project.Map, EcmProject(count).Map) << "the screen codes as they are";
    TCharsetDocument doc;
    ApplyCharPadProject(doc, project);
    EXPECT_TRUE(doc.Settings().Ecm);
    EXPECT_FALSE(doc.Multicolor);
    EXPECT_FALSE(doc.C64ColorRule);
    EXPECT_EQ(doc.D024, 14);
    const TCharsetBytes bytes = doc.PackCharset();
    for (int c = 0; c < 64; ++c) ASSERT_EQ(bytes[8 * c + 2], uint8_t(c * 3 + 2)) << c;
    // Code 200 (bank 3, image 8) in the 1x1 display: cell (8, 6); its item's color, or item 8's
    // in a project of 64.
    EXPECT_EQ(doc.ColorRAM[CellIndex(8, 6)], count == 256 ? 200 % 16 : 8);
    EXPECT_EQ(DisplayColor(doc, 8 * 8 + 7, 6 * 8), 14) << "a clear pixel of bank 3 shows $D024";

    // And back into a project: the mode, the fourth background, the images of every bank.
    const TCtmProject again = CtmProjectOfDocument(doc);
    EXPECT_EQ(again.Mode, cdmTextEcm);
    EXPECT_EQ(again.Backgrounds, (std::array<uint8_t, 4>{6, 2, 5, 14}));
    const std::vector<uint8_t> written = WriteCtmVersion7(again);
    const TCtmProject read = ParseCtmProject(written.data(), written.size(), "again.ctm");
    EXPECT_EQ(read.Mode, cdmTextEcm);
    EXPECT_TRUE(std::equal(read.Characters.begin(), read.Characters.begin() + 512, bytes.begin()));
  }
}

}  // namespace


namespace {

// The map becomes the screen with its codes as they are, banks included, also where the project
// holds only the 64 images; the screen then shows as the VIC-II shows those codes.
TEST(CharPadEcm, TheMapsScreenCodesStayAsTheyAreAndShowAsTheVicShowsThem) {
  for (int count : {64, 256}) {
    SCOPED_TRACE(count);
    TCtmProject p = EcmProject(count);
    p.Map = {5, 69, 200, 255};
    const std::vector<uint8_t> file = WriteCtmVersion7(p);
    const TCharPadProject project = ParseCharPadProject(file.data(), file.size(), "ecm.ctm");
    EXPECT_EQ(project.MapCellsNotKept, 0);
    const std::unique_ptr<TCharScreen> screen = ScreenFromProject(project);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Width(), 4);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(screen->At(x, 0).Code, p.Map[size_t(x)]) << x;
    TCharsetDocument doc;
    ApplyCharPadProject(doc, project);
    const TCharsetBytes set = doc.PackCharset();
    const TIndexImage image = RenderScreen(set, *screen, ScreenLookOf(doc.Settings()));
    int wrong = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 32; ++x) {
        const TScreenCell& cell = screen->At(x / 8, 0);
        wrong += image.At(x, y) != VicEcmPixel(set, cell.Code, cell.Color, p.Backgrounds, x, y);
      }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
