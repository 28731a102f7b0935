// glyphorix-cli in extended color mode: --ecm and --d024 for any input, info's "ecm:" and
// "d024:", the native file keeping both, and a picture of the display as the VIC-II shows it.
#include <gtest/gtest.h>

#include <random>

#include "cli/CliTestSupport_test.h"
#include "testing/VicModel.h"
#include "transfer/BitmapFile.h"
#include "transfer/CtmProject.h"

namespace {

// Each test starts from a raw character set of 2048 bytes, kept both in Bytes and on disk as
// font.bin, so that results can be compared with what went in.
class CliEcmTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    // The fixed seed gives the same bytes on each run, since the standard fixes the output of
    // mt19937, so a failure can be repeated. Random bytes also make it unlikely that a wrong image
    // or bit order goes unnoticed.
    std::mt19937 random(5);
    for (auto& b : Bytes) b = uint8_t(random());
    WriteAll(PathOf("font.bin"), std::vector<uint8_t>(Bytes.begin(), Bytes.end()));
  }
  TCharsetBytes Bytes;
};

TEST_F(CliEcmTest, EcmAndTheFourthBackgroundReachInfoAndTheNativeFile) {
  // The value goes in as hex $0c and is expected back from info in decimal, as 12.
  ASSERT_EQ(Run({"convert", PathOf("font.bin"), PathOf("e.gcs"), "--ecm", "--d024", "$0c"}),
            kExitOk)
      << Err;
  ASSERT_EQ(Run({"info", PathOf("e.gcs")}), kExitOk) << Err;
  EXPECT_NE(Out.find("\nmulticolor: no\nc64-rule: no\necm: yes\n"), std::string::npos) << Out;
  EXPECT_NE(Out.find("\nd024: 12\n"), std::string::npos) << Out;
  // Another mode asked for leaves ECM, the bytes as they are.
  ASSERT_EQ(Run({"info", PathOf("e.gcs"), "--multicolor"}), kExitOk) << Err;
  EXPECT_NE(Out.find("\nmulticolor: yes\nc64-rule: no\necm: no\n"), std::string::npos) << Out;
  // The raw file has no header to hold a mode, so without --ecm info has to report it as off.
  ASSERT_EQ(Run({"info", PathOf("font.bin")}), kExitOk) << Err;
  EXPECT_NE(Out.find("\necm: no\n"), std::string::npos) << Out;
}

TEST_F(CliEcmTest, BothModesAtOnceAndABadFourthBackgroundAreUsageErrors) {
  EXPECT_EQ(Run({"info", PathOf("font.bin"), "--ecm", "--multicolor"}), kExitUsage);
  EXPECT_NE(Err.find("--ecm and --multicolor"), std::string::npos) << Err;
  // 16 is the first value above the palette range 0..15.
  EXPECT_EQ(Run({"info", PathOf("font.bin"), "--d024", "16"}), kExitUsage);
}

TEST_F(CliEcmTest, ThePictureOfTheSetShowsItsCodesAsTheVicDoes) {
  // The four backgrounds are given here as 6, 2, 5, 14 and handed to the model below in the same
  // order. --color 1 stands for the color RAM, which the model gets as an array filled with 1.
  ASSERT_EQ(Run({"convert", PathOf("font.bin"), PathOf("e.png"), "--ecm", "--background", "6",
                 "--d022", "2", "--d023", "5", "--d024", "14", "--color", "1"}),
            kExitOk)
      << Err;
  const TRgbImage picture = ReadPngFile(PathOf("e.png"));
  // The size is asserted before the loop because At is then called for each position of the
  // display.
  ASSERT_EQ(picture.Width, kDisplayWidth);
  ASSERT_EQ(picture.Height, kDisplayHeight);
  TColorRAM ram;
  ram.fill(1);
  // Mismatches are counted and checked once, so a wrong picture gives one failure with a number
  // instead of one for each of its 256 x 64 pixels.
  int wrong = 0;
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x)
      wrong += !(picture.At(x, y) ==
                 PaletteColor(VicEcmDisplayPixel(Bytes, ram, csvm1x1, {6, 2, 5, 14}, x, y)));
  EXPECT_EQ(wrong, 0);
}

}  // namespace

namespace {

TEST_F(CliEcmTest, ExportsWriteTheSixtyFourImagesOrAllAndD024AfterTheRowColors) {
  // The sizes add up from their parts: 64 images of 8 bytes are 512, the screen data are 256
  // bytes, and the row colors are 192 bytes plus one for $D024, hence 193.
  const struct {
    std::vector<std::string> options;
    size_t size;
  } cases[] = {
      {{}, 2048},
      {{"--ecm-images"}, 512},
      {{"--ecm-images", "--screen-data"}, 512 + 256},
      {{"--line-colors"}, 2048 + 193},
      {{"--ecm-images", "--line-colors"}, 512 + 193},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"convert", PathOf("font.bin"), PathOf("out.bin"),
                                     "--ecm",   "--d024",           "11"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), kExitOk) << Err;
    const std::vector<uint8_t> bytes = ReadAll(PathOf("out.bin"));
    // This has to be an ASSERT: the lines below read the first 512 bytes and the last one, which a
    // shorter file would not have.
    ASSERT_EQ(bytes.size(), c.size) << args.back();
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 512, Bytes.begin()));
    // An odd size marks the cases with --line-colors, 2241 and 705 bytes, because the single $D024
    // byte is what makes the sum odd. The other sizes are even.
    if (c.size % 2) {
      EXPECT_EQ(bytes.back(), 11) << "$D024 after the row colors";
    }
  }
  // Without ECM the row colors stay 192 bytes.
  ASSERT_EQ(Run({"convert", PathOf("font.bin"), PathOf("out.bin"), "--line-colors"}), kExitOk);
  EXPECT_EQ(ReadAll(PathOf("out.bin")).size(), 2048u + 192);
  EXPECT_EQ(Run({"convert", PathOf("font.bin"), PathOf("out.bin"), "--ecm-images", "--normalize"}),
            kExitUsage);
  EXPECT_EQ(Run({"convert", PathOf("font.bin"), PathOf("out.png"), "--ecm-images"}), kExitUsage);
}

}  // namespace

namespace {

// The picture of an ECM set, read back with --ecm, is the set it was made of: images, colors,
// the four backgrounds.
TEST_F(CliEcmTest, AnExportedEcmPictureImportsBackExactly) {
  TCharsetDocument made;
  made.UnpackCharset(Bytes);
  made.SetEcm(true);
  // Slot 0 gets 6, slots 1 and 2 get 2 and 4. The backgrounds must differ from each other and from
  // the inks below, or the import could not tell from a cell's pixels which background it shows.
  for (int slot : {0, 1, 2, kD024Slot}) made.SetSlotColor(slot, uint8_t(slot == 0 ? 6 : 2 * slot));
  const uint8_t inks[] = {1, 3, 5, 7, 9, 10, 11, 12, 13, 15};  // none of the backgrounds
  // The ten inks repeat along the cells, so neighboring cells differ and a color read from the
  // wrong cell shows up.
  for (int i = 0; i < kCellCount; ++i) made.ColorRAM[i] = inks[i % 10];
  made.SaveToFile(PathOf("e.gcs"));
  for (const char* picture : {"e.png", "e.bmp"}) {
    SCOPED_TRACE(picture);
    ASSERT_EQ(Run({"convert", PathOf("e.gcs"), PathOf(picture)}), kExitOk) << Err;
    ASSERT_EQ(Run({"convert", PathOf(picture), PathOf("back.gcs"), "--ecm"}), kExitOk) << Err;
    TCharsetDocument back;
    back.LoadFromFile(PathOf("back.gcs"));
    EXPECT_TRUE(back.Settings().Ecm);
    for (int slot : {0, 1, 2, kD024Slot}) EXPECT_EQ(back.SlotColor(slot), made.SlotColor(slot));
    // In ECM the top two bits of a screen code choose the background, which leaves six bits for
    // the image. The picture therefore shows just images 0-63, and nothing after byte 512 can be
    // expected back.
    const TCharsetBytes a = made.PackCharset(), b = back.PackCharset();
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 512, b.begin())) << "the 64 images";
    EXPECT_EQ(back.ColorRAM, made.ColorRAM);
  }
}

}  // namespace

namespace {

// An ECM CharPad project through a native file and back into a project: its 64 images and four
// backgrounds stay, and the project is written in ECM again.
TEST_F(CliEcmTest, AnEcmProjectKeepsItsImagesAndBackgroundsThroughANativeFile) {
  TCtmProject project;
  project.Mode = cdmTextEcm;
  project.Coloring = cpcPerCharacter;
  // The last entry is the fourth background, which info must report below as "d024: 14".
  project.Backgrounds = {0, 2, 5, 14};
  project.Characters.assign(Bytes.begin(), Bytes.begin() + 512);
  // The colors run 1..15 and start again, 15 for c = 14 and 1 for c = 15, so none of them equals
  // background 0.
  for (int c = 0; c < 64; ++c) project.Attributes.push_back(uint8_t(1 + c % 15));
  project.MapWidth = 2;
  project.MapHeight = 1;
  // 63 is the last of the 64 images, so the map reaches the upper end of what an ECM project may
  // show.
  project.Map = {3, 63};
  const std::vector<uint8_t> file = WriteCtmVersion7(project);
  WriteAll(PathOf("ecm.ctm"), file);
  // No --ecm is given on either conversion: the mode has to come from the project first and from
  // the native file afterwards.
  ASSERT_EQ(Run({"convert", PathOf("ecm.ctm"), PathOf("ecm.gcs")}), kExitOk) << Err;
  ASSERT_EQ(Run({"info", PathOf("ecm.gcs")}), kExitOk) << Err;
  EXPECT_NE(Out.find("\necm: yes\n"), std::string::npos) << Out;
  EXPECT_NE(Out.find("\nd024: 14\n"), std::string::npos) << Out;
  ASSERT_EQ(Run({"convert", PathOf("ecm.gcs"), PathOf("again.ctm")}), kExitOk) << Err;
  const std::vector<uint8_t> again = ReadAll(PathOf("again.ctm"));
  // The result is parsed and compared field by field, not byte by byte with the first project
  // file, so a different but equivalent layout would pass.
  const TCtmProject back = ParseCtmProject(again.data(), again.size(), "again.ctm");
  EXPECT_EQ(back.Mode, cdmTextEcm);
  EXPECT_EQ(back.Backgrounds, project.Backgrounds);
  EXPECT_TRUE(
      std::equal(project.Characters.begin(), project.Characters.end(), back.Characters.begin()));
  for (int c = 0; c < 64; ++c) EXPECT_EQ(back.Attributes[size_t(c)], project.Attributes[size_t(c)]);
}

}  // namespace
