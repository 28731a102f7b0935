// CharPad projects coming into new windows (Open, dropped files, the command line) and the
// Charset menu's Import Colors and Export Colors, every dialog answered by a script.
#include <QFile>
#include <algorithm>
#include <vector>

#include <QImage>
#include <QLineEdit>

#include "document/FileIO.h"
#include "shell/ShellFixture_test.h"
#include "shell/dialogs/ImportForm.h"
#include "shell/palettes/ColorForm.h"
#include "testing/VicModel.h"

namespace {

class CharPadCommandsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    for (const char* name :
         {"gyrorun_game_graphics10.ctm", "gyrorun_gamechars.bin", "gyrorun_gameattribs.bin"})
      if (!QFile::exists(Fixture(name))) GTEST_SKIP() << "fixture missing: " << name;
    Chars = ReadFileBytes(Fixture("gyrorun_gamechars.bin").toStdString(), 4096);
    Attribs = ReadFileBytes(Fixture("gyrorun_gameattribs.bin").toStdString(), 4096);
  }
  static QString Fixture(const char* name) { return QString(GLYPHORIX_FIXTURES_DIR) + "/" + name; }
  // The project under a name of the test's own, so its caption is known.
  QString Project(const QString& name) {
    const QString path = Path(name);
    EXPECT_TRUE(QFile::copy(Fixture("gyrorun_game_graphics10.ctm"), path));
    return path;
  }
  void Run(QAction* action) {
    Main->UpdateCommands();
    action->trigger();
  }
  // The color RAM value of the cell that shows character c.
  static uint8_t CellColorOf(const TCharsetDocument& doc, int c) {
    for (int col = 0; col < kCellColumns; ++col)
      for (int row = 0; row < kCellRows; ++row)
        if (CharacterAtCell(doc.ViewMode(), col, row) == c)
          return doc.ColorRAM[CellIndex(col, row)];
    return 0xFF;
  }
  // The document shows the game's characters in their colors and the project's colors.
  void ExpectTheGame(TMDIChild* child) {
    const TCharsetDocument& doc = child->Document();
    const TCharsetBytes packed = doc.PackCharset();
    EXPECT_TRUE(std::equal(Chars.begin(), Chars.end(), packed.begin()));
    for (int c = 0; c < 256; ++c) ASSERT_EQ(CellColorOf(doc, c), Attribs[c] & 0x0F) << c;
    EXPECT_TRUE(doc.Multicolor);
    EXPECT_TRUE(child->Multicolor());
    EXPECT_EQ(doc.SlotColor(1), 10);
    EXPECT_EQ(doc.SlotColor(2), 7);
    EXPECT_FALSE(doc.Modified());
  }

  std::vector<uint8_t> Chars, Attribs;
};

TEST_F(CharPadCommandsTest, OpenImportsAProjectWithoutTheImportDialog) {
  const QString ctm = Project("level.ctm");
  Prompts.OpenFileNames = {ctm};
  Run(Main->Action("FileOpen"));
  EXPECT_TRUE(Prompts.DialogsRun.isEmpty());
  EXPECT_TRUE(Prompts.Errors.isEmpty());
  ASSERT_EQ(Main->Children().size(), 1);
  TMDIChild* child = Main->ActiveChild();
  EXPECT_EQ(Caption(child), "Imported from " + ctm);
  EXPECT_FALSE(child->Session().HasFileName());
  ExpectTheGame(child);
  // Colored per character, the project comes with the C64 color RAM rule, and the window shows it.
  Main->UpdateCommands();
  EXPECT_TRUE(child->Action("actionC64ColorRule")->isChecked());
  EXPECT_FALSE(child->CharsetGrid()->Renderer().Multicolor());
  EXPECT_EQ(Main->StatusText(3), "C64 Multicolor");

  // A project that claims more than it holds: the window goes and the error names the file.
  std::vector<uint8_t> cut = ReadFileBytes(ctm.toStdString(), 1 << 16);
  cut.resize(100);
  QFile bad(Path("cut.ctm"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write(reinterpret_cast<const char*>(cut.data()), qint64(cut.size()));
  bad.close();
  Prompts.OpenFileNames = {Path("cut.ctm")};
  Run(Main->Action("FileOpen"));
  EXPECT_EQ(Main->Children().size(), 1);
  ASSERT_EQ(Prompts.Errors.size(), 1);
  EXPECT_TRUE(Prompts.Errors[0].contains("cut.ctm")) << Prompts.Errors[0].toStdString();
}

TEST_F(CharPadCommandsTest, TheCommandLineAndDropsImportProjectsQuietly) {
  const QString ctm = Project("dropped.ctm");
  Main->ProcessCommandLine({"glyphorix", ctm});
  ASSERT_EQ(Main->Children().size(), 1);
  EXPECT_EQ(Caption(Main->ActiveChild()), "Imported from " + ctm);
  ExpectTheGame(Main->ActiveChild());
  EXPECT_TRUE(Prompts.DialogsRun.isEmpty());
  EXPECT_TRUE(Prompts.Errors.isEmpty());
}

TEST_F(CharPadCommandsTest, ImportColorsIsOneUndoStepAndExportColorsWritesThemBack) {
  TMDIChild* child = New();
  child->Document().FillColorRAM(1);
  Prompts.OpenFileNames = {Fixture("gyrorun_gameattribs.bin")};
  Run(child->Action("actionImportColors"));
  EXPECT_TRUE(Prompts.Errors.isEmpty());
  for (int c = 0; c < 256; ++c) ASSERT_EQ(CellColorOf(child->Document(), c), Attribs[c] & 0x0F);
  EXPECT_TRUE(child->Document().Modified());
  Main->UpdateCommands();
  EXPECT_EQ(child->Action("actionUndo")->text(), "&Undo Replace Color");

  Prompts.SaveFileNames = {Path("colors.bin")};
  Run(child->Action("actionExportColors"));
  std::vector<uint8_t> expected = Attribs;
  for (uint8_t& b : expected) b &= 0x0F;
  EXPECT_EQ(ReadFileBytes(Path("colors.bin").toStdString(), 4096), expected);

  child->Action("actionUndo")->trigger();
  EXPECT_TRUE(std::all_of(child->Document().ColorRAM.begin(), child->Document().ColorRAM.end(),
                          [](uint8_t b) { return b == 1; }));

  // A file that is not a color file changes nothing, records nothing and says why.
  QFile big(Path("big.bin"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  big.write(QByteArray(300, 2));
  big.close();
  child->Document().ClearModified();
  Main->UpdateCommands();
  const QString undoBefore = child->Action("actionRedo")->text();
  Prompts.OpenFileNames = {Path("big.bin")};
  Run(child->Action("actionImportColors"));
  ASSERT_EQ(Prompts.Errors.size(), 1);
  EXPECT_TRUE(Prompts.Errors[0].contains("big.bin"));
  EXPECT_FALSE(child->Document().Modified());
  Main->UpdateCommands();
  EXPECT_EQ(child->Action("actionRedo")->text(), undoBefore);  // no new step cut the redo off
}

// The game's own screen, made through the menus as a user would: its characters imported, its
// colors file read, the game's registers set in the Colors window, Multicolor and the C64 color
// RAM rule on. What the grid shows must be what the VIC-II shows, written here from the two
// files' bytes alone (1 x 1: cell column x, row y holds character 32 * y + x).
TEST_F(CharPadCommandsTest, TheGameShowsAsOnTheC64UnderTheColorRamRule) {
  Prompts.OpenFileNames = {Fixture("gyrorun_gamechars.bin")};
  Prompts.DialogHandler = [](QDialog* dialog) {
    auto* form = qobject_cast<TImportForm*>(dialog);
    if (!form) return int(QDialog::Rejected);
    form->editOffset->setText("0");
    form->accept();
    return form->result();
  };
  Run(Main->Action("FileImport"));
  TMDIChild* child = Main->ActiveChild();
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(Prompts.Errors.isEmpty()) << Prompts.Errors.join("; ").toStdString();
  Prompts.OpenFileNames = {Fixture("gyrorun_gameattribs.bin")};
  Run(child->Action("actionImportColors"));
  Run(child->Action("actionMulticolor"));
  TColorForm& colors = Main->EnsureColorForm();
  const struct {
    int windowSlot, color;
  } registers[] = {{1, 0}, {2, 10}, {3, 7}};  // $D021, $D022, $D023
  QWidget* selector = colors.findChild<QWidget*>("ColorSelector");
  for (const auto& r : registers) {
    colors.SelectSlot(r.windowSlot);
    const int w = selector->width() / 4, h = selector->height() / 4;
    colors.ColorSelectorMouseDown({(r.color % 4) * w + w / 2, (r.color / 4) * h + h / 2});
  }
  Run(child->Action("actionC64ColorRule"));
  ASSERT_TRUE(child->C64ColorRule());
  EXPECT_EQ(Main->StatusText(3), "C64 Multicolor");

  auto vic = [&](int x, int y) -> uint8_t {
    const int c = 32 * (y / 8) + x / 8;
    return VicPixel(Chars[size_t(8 * c + y % 8)], Attribs[size_t(c)] & 15, {0, 10, 7}, x);
  };
  TC64CharsetGrid* grid = child->CharsetGrid();
  grid->ComputeDisplayColors();
  int wrong = 0;
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x) wrong += grid->GetPixel(x, y) != vic(x, y);
  EXPECT_EQ(wrong, 0);

  // On the screen as well: the grid paints itself at zoom 1 without lines, pixel for pixel
  // (without the focus outline, which is drawn over the picture).
  grid->SetFocusEnabled(false);
  const QImage shown = grid->grab().toImage();
  int wrongOnScreen = 0, seen = 0;
  for (int y = 0; y < std::min(kDisplayHeight, shown.height()); ++y)
    for (int x = 0; x < std::min(kDisplayWidth, shown.width()); ++x, ++seen) {
      const TColor c = grid->Palette(vic(x, y));
      wrongOnScreen += shown.pixelColor(x, y) != QColor(int(c & 0xFF), int(c >> 8 & 0xFF),
                                                        int(c >> 16 & 0xFF));
    }
  EXPECT_GT(seen, 8 * 8 * 32);
  EXPECT_EQ(wrongOnScreen, 0);

  // The game's letters are hi-res characters (attribute bit 3 clear): each row shows its byte's
  // bit pattern, set bits in the attribute's color on $D021, not the pairs of multicolor.
  int letters = 0;
  for (int c = 0; c < 256; ++c) {
    if (Attribs[size_t(c)] & 8) continue;
    bool drawn = false;
    for (int y = 0; y < 8; ++y) {
      const uint8_t byte = Chars[size_t(8 * c + y)];
      drawn |= byte != 0;
      uint8_t seenBits = 0;
      for (int x = 0; x < 8; ++x) {
        const uint8_t color = grid->GetPixel(8 * (c % 32) + x, 8 * (c / 32) + y);
        ASSERT_TRUE(color == 0 || color == Attribs[size_t(c)]) << "character " << c;
        seenBits = uint8_t(seenBits << 1 | (color != 0 ? 1 : 0));
      }
      ASSERT_EQ(seenBits, byte) << "character " << c << " row " << y;
    }
    letters += drawn;
  }
  EXPECT_GE(letters, 26);
}

}  // namespace
