// File > Import Screen Picture... and Charset > Remove Duplicate Characters through the windows,
// every question answered by the script.
#include "render/CellLook.h"
#include "shell/ShellFixture_test.h"
#include "transfer/PngFile.h"
#include "transfer/ScreenPictureTest_test.h"

namespace {

// Drives picture import and duplicate removal through the real menu actions and checks the
// documents that result. Pictures are rendered from a known charset and screen and written as PNG
// files, so the codes an import should find are known beforehand. File names and answers go into
// Prompts before an action is triggered, and the questions asked are read back afterwards.
const std::vector<uint8_t> kLetter = {0x00, 0x60, 0x50, 0x60, 0x50, 0x60, 0x00, 0x00};

class ScreenPictureCommandsTest : public ShellTest {
 protected:
  // Returns the full path, ready for Prompts.OpenFileNames. A failed open marks the test as failed
  // but does not stop it.
  QString WritePicture(const QString& name, const TRgbImage& image) {
    const std::string path = Path(name).toStdString();
    const std::vector<uint8_t> bytes = EncodePngFile(image, path);
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return Path(name);
  }
  // Two cells in color 5: the letter as code 0, then code 1, whose bytes stay zero, as a blank.
  QString LetterPicture() {
    TCharsetBytes set{};
    std::copy(kLetter.begin(), kLetter.end(), set.begin());
    TCharScreen screen(2, 1, {0, 5});
    screen.At(1, 0).Code = 1;
    return WritePicture("letter.png", RenderScreen(set, screen, TCellLook{}));
  }
  // Eight bytes per character, so code 9 is bytes 72 to 79; code must be 0 to 255.
  static std::vector<uint8_t> Character(const TCharsetDocument& doc, int code) {
    const TCharsetBytes bytes = doc.PackCharset();
    return {bytes.begin() + 8 * code, bytes.begin() + 8 * code + 8};
  }
};

TEST_F(ScreenPictureCommandsTest, APictureOpensAsANewSetWithItsScreen) {
  Prompts.OpenFileNames = {LetterPicture()};
  Prompts.Choices = {0, 0};  // hi-res; OK to the report
  Main->Action("FileImportScreenPicture")->trigger();
  TMDIChild* child = Main->ActiveChild();
  ASSERT_NE(child, nullptr);
  const TCharsetDocument& doc = child->Document();
  ASSERT_NE(doc.Screen, nullptr);
  EXPECT_EQ(doc.Screen->Width(), 2);
  EXPECT_EQ(doc.Screen->At(0, 0).Code, 0);
  // The blank was code 1 when drawn; the new set has it at 32, so codes come from the import and
  // not from the source screen.
  EXPECT_EQ(doc.Screen->At(1, 0).Code, 32);
  EXPECT_EQ(doc.Screen->At(0, 0).Color, 5);
  EXPECT_EQ(Character(doc, 0), kLetter);
  EXPECT_FALSE(doc.Modified());
  ASSERT_EQ(Prompts.Questions.size(), 2);
  EXPECT_TRUE(Prompts.Questions[0].endsWith("It looks drawn in hi-res."))
      << Prompts.Questions[0].toStdString();
  EXPECT_TRUE(Prompts.Questions.last().contains("palette: Pepto (Glyphorix's own)"))
      << Prompts.Questions.last().toStdString();
}

TEST_F(ScreenPictureCommandsTest, MergingIsAskedAndCancelLeavesNoWindow) {
  TCharsetBytes set{};
  // The top three rows hold the code, so any two characters differ in at least three pixels.
  for (int k = 0; k < 256; ++k)
    for (int y = 0; y < 3; ++y) set[size_t(8 * k + y)] = uint8_t(k);
  TCharScreen screen(40, 25, {0, 1});
  for (int i = 0; i < 1000; ++i) screen.At(i % 40, i / 40).Code = uint8_t(i % 300 % 256);
  TRgbImage image = RenderScreen(set, screen, TCellLook{});
  // Cells with i % 300 from 256 to 299 repeat codes 0 to 43 plus one corner pixel, which makes 300
  // patterns for 256 places. Those 44 patterns occur three times each in 1000 cells, hence 132
  // cells and 132 pixels below.
  for (int i = 0; i < 1000; ++i)
    if (i % 300 >= 256) image.Set(8 * (i % 40) + 7, 8 * (i / 40) + 7, PaletteColor(1));
  Prompts.OpenFileNames = {WritePicture("big.png", image)};
  Prompts.Choices = {0, 1};  // hi-res; Cancel the merge
  Main->Action("FileImportScreenPicture")->trigger();
  EXPECT_EQ(Main->ActiveChild(), nullptr);
  ASSERT_FALSE(Prompts.Questions.isEmpty());
  EXPECT_TRUE(Prompts.Questions.last().contains("merged: 132 cells changed, 132 pixels"))
      << Prompts.Questions.last().toStdString();
  EXPECT_EQ(Prompts.ChoicesOffered.last(), QStringList({"Merge", "Cancel"}));
}

TEST_F(ScreenPictureCommandsTest, OntoTheCurrentSetOnlyTheScreenIsMade) {
  TMDIChild* current = New();
  TCharsetBytes set{};
  // The code in the bottom row makes all characters distinct and leaves only code 0 blank, so each
  // picture cell has one exact match.
  for (int code = 0; code < 256; ++code) set[size_t(8 * code + 7)] = uint8_t(code);
  std::copy(kLetter.begin(), kLetter.end(), set.begin() + 8 * 9);
  current->Document().UnpackCharset(set);
  Prompts.OpenFileNames = {LetterPicture()};
  Prompts.Choices = {1, 0, 0};  // onto the current set; hi-res; OK
  Main->Action("FileImportScreenPicture")->trigger();
  TMDIChild* child = Main->ActiveChild();
  ASSERT_NE(child, current);
  ASSERT_NE(child->Document().Screen, nullptr);
  EXPECT_EQ(child->Document().Screen->At(0, 0).Code, 9);
  EXPECT_EQ(child->Document().Screen->At(1, 0).Code, 0);
  EXPECT_EQ(child->Document().PackCharset(), set);
}

TEST_F(ScreenPictureCommandsTest, RemoveDuplicateCharactersIsOneUndoStep) {
  TMDIChild* child = New();
  TCharsetDocument& doc = child->Document();
  TCharsetBytes set{};
  for (int code = 0; code < 256; ++code) set[size_t(8 * code)] = uint8_t(code);
  set[8 * 20] = 5;  // 20 is drawn like 5
  doc.UnpackCharset(set);
  child->ActionListUpdate();
  EXPECT_FALSE(child->Action("actionRemoveDuplicates")->isEnabled());
  // Set directly, without an edit step, so the single undo below returns to this screen.
  doc.Screen = std::make_unique<TCharScreen>(3, 1, TScreenCell{20, 1});
  child->ActionListUpdate();
  ASSERT_TRUE(child->Action("actionRemoveDuplicates")->isEnabled());
  Prompts.Choices = {0};
  child->Action("actionRemoveDuplicates")->trigger();
  EXPECT_EQ(Prompts.Questions.last(), "Merged 1 duplicate character.");
  EXPECT_EQ(doc.Screen->At(2, 0).Code, 5);
  child->ActionListUpdate();
  EXPECT_EQ(child->Action("actionUndo")->text(), "&Undo Remove Duplicate Characters");
  child->Action("actionUndo")->trigger();
  // One undo must restore both the screen's codes and the charset.
  EXPECT_EQ(doc.Screen->At(2, 0).Code, 20);
  EXPECT_EQ(doc.PackCharset(), set);
}

}  // namespace
