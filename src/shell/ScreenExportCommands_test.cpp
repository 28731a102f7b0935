// File > Export Screen... and File > Export as CharPad Project..., every dialog answered by a
// script: what the dialog chose is what the file holds, the menu item follows the active
// document's screen, a write that fails says so and leaves nothing behind, and a project written
// from the desktop reads back with what the document holds.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <vector>

#include "shell/ShellFixture_test.h"
#include "shell/dialogs/ExportForm.h"
#include "shell/dialogs/ScreenExportForm.h"
#include "transfer/CharPadImport.h"
#include "transfer/ScreenExport.h"

namespace {

using P = TScreenExportPart;

class ScreenExportCommandsTest : public ShellTest {
 protected:
  void Run(const char* name) {
    Main->UpdateCommands();
    Main->Action(name)->trigger();
  }
  static std::vector<uint8_t> ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    return {all.begin(), all.end()};
  }
  // A multicolor set with a few characters drawn and a screen a little larger than the C64's, so
  // the viewer's top-left 40 x 25, the border and each cell's own color all show.
  TMDIChild* NewWithScreen() {
    TMDIChild* child = New();
    child->SetMulticolor(true);
    TCharsetDocument& doc = child->Document();
    for (int i = 0; i < 200; ++i) doc.SetBit((i * 37) % 256, (i * 11) % 64, 1);
    doc.Screen = std::make_unique<TCharScreen>(41, 26);
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 41; ++x)
        doc.Screen->At(x, y) = {uint8_t(x * 7 + y), uint8_t((x + y) % 16)};
    doc.Screen->Border = 2;
    return child;
  }

  QString Folder() const { return Dir.path(); }
};

// The dialog is answered as a user would: the name from the file dialog, then the part, the
// format and the options chosen in the dialog's own controls.
TEST_F(ScreenExportCommandsTest, WhatTheDialogChoosesIsWhatTheFileHolds) {
  TMDIChild* child = NewWithScreen();
  struct TCase {
    const char* Name;
    P Part;
    int Format;
    const char* Start;
    const char* Prefix;
    const char* Segment;
    bool Border;
    TScreenExportOptions Want;
  };
  auto want = [](P part, TExportFormat format, int start = 0x0400, const char* prefix = "",
                 const char* segment = kDefaultSourceSegment, bool png = true,
                 bool border = false) {
    TScreenExportOptions o;
    o.Part = part;
    o.Format = format;
    o.StartAddress = start;
    o.LabelPrefix = prefix;
    o.Segment = segment;
    o.Png = png;
    o.Border = border;
    return o;
  };
  const TCase cases[] = {
      {"level.prg", P::Codes, efPRG, "$c000", "", "", false, want(P::Codes, efPRG, 0xC000)},
      {"colors.prg", P::Colors, efPRG, "55296", "", "", false, want(P::Colors, efPRG, 0xD800)},
      {"colors.bin", P::Colors, efRaw, "", "", "", false, want(P::Colors, efRaw)},
      {"level.s", P::Codes, efCa65, "", "lv_", "MAPS", false,
       want(P::Codes, efCa65, 0x0400, "lv_", "MAPS")},
      {"colors.asm", P::Colors, efAcme, "", "a", "", false, want(P::Colors, efAcme, 0x0400, "a")},
      {"level.h", P::Codes, efC, "", "", "", false, want(P::Codes, efC)},
      {"title.png", P::Picture, 0, "", "", "", true,
       want(P::Picture, efPRG, 0x0400, "", kDefaultSourceSegment, true, true)},
      {"title.bmp", P::Picture, 1, "", "", "", false,
       want(P::Picture, efPRG, 0x0400, "", kDefaultSourceSegment, false, false)},
      {"show.prg", P::Viewer, 0, "", "", "", false, want(P::Viewer, efPRG)},
  };
  for (const TCase& c : cases) {
    Prompts.SaveFileNames = {Path(c.Name)};
    Prompts.DialogHandler = [&c](QDialog* dialog) {
      auto* form = qobject_cast<TScreenExportForm*>(dialog);
      if (!form) return int(QDialog::Rejected);
      form->cboPart->setCurrentIndex(int(c.Part));
      form->cboFormat->setCurrentIndex(c.Format);
      if (*c.Start) form->editStartAddress->setText(c.Start);
      form->editLabelPrefix->setText(c.Prefix);
      form->editSegment->setText(c.Segment);
      form->chkBorder->setChecked(c.Border);
      form->btnExport->click();
      return form->result();
    };
    Run("FileExportScreen");
    ASSERT_TRUE(Prompts.Errors.isEmpty()) << c.Name << ": " << Prompts.Errors[0].toStdString();
    const std::string local = Path(c.Name).toStdString();
    const std::vector<uint8_t> written = ReadBytes(Path(c.Name));
    EXPECT_FALSE(written.empty()) << c.Name;
    EXPECT_EQ(written, BuildScreenExport(child->Document(), c.Want, local)) << c.Name;
  }
  EXPECT_EQ(Prompts.FileRequests.last().Title, "Export Screen");
  EXPECT_TRUE(Prompts.FileRequests.last().ConfirmOverwrite);
  EXPECT_EQ(Prompts.DialogsRun.size(), int(std::size(cases)));
  EXPECT_TRUE(Prompts.DialogsRun.last() == &Main->EnsureScreenExportForm());
  EXPECT_TRUE(child->Document().Modified()) << "an export of the screen is no save";
}

TEST_F(ScreenExportCommandsTest, ExportScreenIsThereOnlyWhileTheActiveDocumentHasAScreen) {
  auto enabled = [this] {
    Main->UpdateCommands();
    return Main->Action("FileExportScreen")->isEnabled();
  };
  EXPECT_FALSE(enabled()) << "no document";
  EXPECT_FALSE(Main->Action("FileExportCharPad")->isEnabled());
  TMDIChild* first = New();
  EXPECT_FALSE(enabled()) << "a document without a screen";
  EXPECT_TRUE(Main->Action("FileExportCharPad")->isEnabled());
  Run("actionScreen");  // a new screen, an undo step
  ASSERT_TRUE(first->Document().Screen);
  EXPECT_TRUE(enabled());
  TMDIChild* second = New();
  ASSERT_NE(second, first);
  EXPECT_FALSE(enabled()) << "the active one has none";
  Main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
  ASSERT_EQ(Main->ActiveChild(), first);
  EXPECT_TRUE(enabled());
  first->Action("actionUndo")->trigger();  // "New Screen" undone
  EXPECT_FALSE(first->Document().Screen);
  EXPECT_FALSE(enabled());
}

// Whatever stops the export (a folder where the file should go, a folder that is not there, a
// start address that is no number) is said once, names the file where a file is at fault, and
// leaves the folder as it was: no file half-written, no temporary left, the old file unchanged.
TEST_F(ScreenExportCommandsTest, AnExportThatFailsSaysSoAndLeavesNothingBehind) {
  NewWithScreen();
  ASSERT_TRUE(QDir(Folder()).mkdir("taken.bin"));
  const std::vector<uint8_t> old = {1, 2, 3};
  {
    QFile file(Path("old.prg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(old.data()), qint64(old.size()));
  }
  const QStringList before = QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden);
  const struct {
    const char* Command;
    QString Name;
    const char* Start;
    QString Says;
  } cases[] = {
      {"FileExportScreen", Path("taken.bin"), "", Path("taken.bin")},
      {"FileExportScreen", Path("missing/level.bin"), "", Path("missing/level.bin")},
      {"FileExportScreen", Path("old.prg"), "4k", "'4k' is not a valid integer value"},
      {"FileExportCharPad", Path("taken.bin"), "", Path("taken.bin")},
      {"FileExportCharPad", Path("missing/level.ctm"), "", Path("missing/level.ctm")},
  };
  for (const auto& c : cases) {
    Prompts.Errors.clear();
    Prompts.SaveFileNames = {c.Name};
    Prompts.DialogHandler = [&c](QDialog* dialog) {
      auto* form = qobject_cast<TScreenExportForm*>(dialog);
      if (!form) return int(QDialog::Rejected);
      form->SetPart(P::Codes);
      if (*c.Start) form->editStartAddress->setText(c.Start);
      form->accept();
      return form->result();
    };
    Run(c.Command);
    ASSERT_EQ(Prompts.Errors.size(), 1) << c.Command << " " << c.Name.toStdString();
    EXPECT_TRUE(Prompts.Errors[0].contains(c.Says)) << Prompts.Errors[0].toStdString();
    EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden), before) << c.Command;
    EXPECT_TRUE(QDir(Path("taken.bin")).isEmpty());
    EXPECT_EQ(ReadBytes(Path("old.prg")), old);
    Main->EnsureScreenExportForm().editStartAddress->setText("$0400");
  }
}

// A document read back from the project the desktop wrote: each character's image, color and
// material, the tiles with their tags and names, and the screen as the map (a set with tiles has
// no map of characters: its map would hold tile numbers).
TEST_F(ScreenExportCommandsTest, AProjectWrittenFromTheDesktopReadsBackWithTheDocument) {
  for (const bool withTiles : {true, false}) {
    TMDIChild* child = withTiles ? New() : NewWithScreen();
    TCharsetDocument& doc = child->Document();
    doc.SetBit(9, 3, 1);
    doc.FillColorRAM(6);
    doc.ColorRAM[CellIndex(1, 0)] = 11;
    doc.Materials[1] = 4;
    doc.Materials[255] = 15;
    if (withTiles) {
      auto tiles = std::make_shared<TTileSet>();
      tiles->Width = 2;
      tiles->Height = 1;
      tiles->Tiles = {{{1, 2}, 0, 7, "door"}, {{3, 255}, 0, 200, "wall"}};
      doc.Tiles = tiles;
    }
    const QString name = Path(withTiles ? "tiles.ctm" : "level.ctm");
    Prompts.SaveFileNames = {name};
    Run("FileExportCharPad");
    ASSERT_TRUE(Prompts.Errors.isEmpty()) << Prompts.Errors[0].toStdString();
    EXPECT_EQ(Prompts.FileRequests.last().DefaultSuffix, "ctm");
    const std::vector<uint8_t> bytes = ReadBytes(name);
    const TCtmProject back = ParseCtmProject(bytes.data(), bytes.size(), name.toStdString());

    EXPECT_EQ(back.Version, 7);
    EXPECT_EQ(back.Multicolor(), doc.Multicolor);
    const TCharsetBytes images = doc.PackCharset();
    EXPECT_TRUE(
        std::equal(images.begin(), images.end(), back.Characters.begin(), back.Characters.end()));
    const TCharacterColors colors = CharacterColors(doc);
    ASSERT_EQ(back.Attributes.size(), 256u);
    EXPECT_EQ(back.Attributes[1], 4 << 4 | 11);
    for (int c = 0; c < 256; ++c)
      EXPECT_EQ(back.Attributes[size_t(c)], doc.Materials[size_t(c)] << 4 | colors[size_t(c)]) << c;
    if (withTiles) {
      EXPECT_TRUE(back.TilesOn);
      EXPECT_EQ(back.TileCells, (std::vector<uint16_t>{1, 2, 3, 255}));
      EXPECT_EQ(back.TileTags, (std::vector<uint8_t>{7, 200}));
      EXPECT_EQ(back.TileNames, (std::vector<std::string>{"door", "wall"}));
    } else {
      EXPECT_FALSE(back.TilesOn);
      ASSERT_EQ(back.MapWidth, 41);
      ASSERT_EQ(back.MapHeight, 26);
      for (int i = 0; i < 41 * 26; ++i)
        ASSERT_EQ(back.Map[size_t(i)], doc.Screen->Cells()[size_t(i)].Code) << i;
    }
    EXPECT_TRUE(doc.Modified()) << "a project does not hold all a document does";
  }
}

// File > Export with a name ending in .ctm writes the same project, from the file dialog without
// asking for the Export dialog's options, or from the Export dialog's "&Change".
TEST_F(ScreenExportCommandsTest, ExportWritesACharPadProjectForACtmName) {
  TMDIChild* child = NewWithScreen();
  const std::vector<uint8_t> project = WriteCtmVersion7(CtmProjectOfDocument(child->Document()));
  Prompts.SaveFileNames = {Path("level.CTM")};
  Run("FileExport");
  EXPECT_TRUE(Prompts.DialogsRun.isEmpty());
  EXPECT_EQ(ReadBytes(Path("level.CTM")), project);

  Prompts.SaveFileNames = {Path("set.bin"), Path("again.ctm")};
  Prompts.DialogHandler = [](QDialog* dialog) {
    auto* form = qobject_cast<TExportForm*>(dialog);
    if (!form) return int(QDialog::Rejected);
    form->btnChangeFilename->click();
    EXPECT_FALSE(form->cboFormat->isEnabled());
    EXPECT_FALSE(form->grpOptions->isEnabled());
    form->accept();
    return form->result();
  };
  Run("FileExport");
  EXPECT_EQ(ReadBytes(Path("again.ctm")), project);
  EXPECT_FALSE(QFile::exists(Path("set.bin")));
  EXPECT_TRUE(Prompts.Errors.isEmpty());
  EXPECT_TRUE(child->Document().Modified());
}

}  // namespace
