// The import and export commands of the File menu, every dialog answered by a script: C64 import
// with the Import dialog's offset, Open's fallback, dropped and command-line files, PRG/raw export,
// the simple viewer, BMP export and import, and what the user hears when an import fails.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "shell/ShellFixture_test.h"
#include "shell/dialogs/ExportForm.h"
#include "shell/dialogs/ImportForm.h"
#include "transfer/CharsetExport.h"
#include "transfer/SimpleViewer.h"

namespace {

class TransferTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Offset 0 has a load address of 01 08; every data byte differs from its neighbours.
    Data.resize(8000);
    for (size_t i = 0; i < Data.size(); ++i) Data[i] = uint8_t(i * 7 + i / 251);
  }
  QString WriteBytes(const QString& name, const std::vector<uint8_t>& bytes) {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return Path(name);
  }
  static std::vector<uint8_t> ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    return {all.begin(), all.end()};
  }
  // The 2048 bytes an import starting at data byte `start` should give (0 past the end).
  TCharsetBytes Expected(size_t start) const {
    TCharsetBytes bytes{};
    for (size_t i = 0; i < bytes.size() && start + i < Data.size(); ++i) bytes[i] = Data[start + i];
    return bytes;
  }
  // Answers the Import dialog with an offset text as the user types it and presses "&Import".
  void AcceptImportWithOffset(const QString& text) {
    Prompts.DialogHandler = [text](QDialog* dialog) {
      auto* form = qobject_cast<TImportForm*>(dialog);
      if (!form) return int(QDialog::Rejected);
      form->editOffset->setText(text);
      form->accept();
      return form->result();
    };
  }
  void Run(QAction* action) {
    Main->UpdateCommands();
    action->trigger();
  }

  std::vector<uint8_t> Data;
};

TEST_F(TransferTest, ImportReadsTheFileAtTheOffsetTheDialogShows) {
  const QString prg = WriteBytes("game.prg", Data);
  struct {
    const char* Text;
    size_t Offset;
  } cases[] = {{"0", 0}, {"", 0}, {"$10", 16}, {"1x2", 12}, {"12ab", 0x12ab}, {"99999", 65535}};
  for (const auto& c : cases) {
    Prompts.OpenFileNames = {prg};
    AcceptImportWithOffset(c.Text);
    Run(Main->Action("FileImport"));
    TMDIChild* child = Main->ActiveChild();
    ASSERT_NE(child, nullptr) << c.Text;
    EXPECT_EQ(Caption(child), "Imported from " + prg) << c.Text;
    EXPECT_EQ(child->Document().PackCharset(), Expected(2 + c.Offset)) << c.Text;
    EXPECT_FALSE(child->Document().Modified()) << c.Text;
    EXPECT_FALSE(child->Session().HasFileName());
  }
  EXPECT_TRUE(Prompts.Errors.isEmpty());
  EXPECT_EQ(Main->EnsureImportForm().editFilename->text(), prg);
  EXPECT_EQ(Main->EnsureImportForm().FormatCode(), 1);              // PRG, by the extension
  EXPECT_EQ(Main->EnsureImportForm().editOffset->text(), "65535");  // kept for the next import
}

TEST_F(TransferTest, CancellingEitherDialogImportsNothing) {
  Run(Main->Action("FileImport"));  // the file dialog is cancelled
  EXPECT_TRUE(Prompts.DialogsRun.isEmpty());
  Prompts.OpenFileNames = {WriteBytes("game.prg", Data)};
  Run(Main->Action("FileImport"));  // the Import dialog is rejected
  EXPECT_EQ(Prompts.DialogsRun.size(), 1);
  EXPECT_TRUE(Main->Children().isEmpty());
  EXPECT_TRUE(Prompts.Errors.isEmpty());
}

TEST_F(TransferTest, AFailedImportClosesTheNewWindowAndSaysWhy) {
  ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.prg"));
  Prompts.OpenFileNames = {Path("folder.prg")};
  AcceptImportWithOffset("0");
  Run(Main->Action("FileImport"));
  EXPECT_TRUE(Main->Children().isEmpty());
  ASSERT_EQ(Prompts.Errors.size(), 1);
  EXPECT_TRUE(Prompts.Errors[0].contains("folder.prg")) << Prompts.Errors[0].toStdString();

  // Import BMP likewise, for a file that is not a picture.
  Prompts.OpenFileNames = {WriteBytes("picture.bmp", Data)};
  Run(Main->Action("FileImportBMP"));
  EXPECT_TRUE(Main->Children().isEmpty());
  EXPECT_EQ(Prompts.Errors.size(), 2);
}

TEST_F(TransferTest, OpenOffersTheImportDialogForC64FilesOnly) {
  const QString prg = WriteBytes("game.prg", Data);
  Prompts.OpenFileNames = {prg};
  Run(Main->Action("FileOpen"));  // the Import dialog is cancelled
  ASSERT_EQ(Prompts.DialogsRun.size(), 1);
  EXPECT_EQ(Prompts.DialogsRun[0], &Main->EnsureImportForm());
  EXPECT_TRUE(Main->Children().isEmpty());
  EXPECT_TRUE(Prompts.Errors.isEmpty());

  Prompts.OpenFileNames = {prg};
  AcceptImportWithOffset("0");
  Run(Main->Action("FileOpen"));
  ASSERT_EQ(Main->Children().size(), 1);
  EXPECT_EQ(Caption(Main->ActiveChild()), "Imported from " + prg);
  EXPECT_EQ(Main->ActiveChild()->Document().PackCharset(), Expected(2));

  const QString notes = WriteBytes("notes.txt", Data);
  Prompts.OpenFileNames = {notes};
  Run(Main->Action("FileOpen"));
  EXPECT_EQ(Main->Children().size(), 1);
  EXPECT_EQ(Prompts.Errors,
            QStringList{"Cannot open file \"" + notes + "\": This is not a valid file"});
}

TEST_F(TransferTest, ChangeInTheImportDialogPicksTheFileImported) {
  const QString first = WriteBytes("first.prg", Data);
  std::vector<uint8_t> other(Data.rbegin(), Data.rend());
  const QString second = WriteBytes("second.bin", other);
  Prompts.OpenFileNames = {first, second};
  Prompts.DialogHandler = [](QDialog* dialog) {
    auto* form = qobject_cast<TImportForm*>(dialog);
    if (!form) return int(QDialog::Rejected);
    form->btnChangeFilename->click();  // runs the import file dialog again
    form->accept();
    return form->result();
  };
  Run(Main->Action("FileImport"));
  EXPECT_EQ(Prompts.FileDialogsShown, 2);
  ASSERT_EQ(Main->Children().size(), 1);
  EXPECT_EQ(Caption(Main->ActiveChild()), "Imported from " + second);
  EXPECT_EQ(Main->EnsureImportForm().FormatCode(), 0);  // raw data, by the new name
  TCharsetBytes expected{};
  std::copy_n(other.begin(), expected.size(), expected.begin());
  EXPECT_EQ(Main->ActiveChild()->Document().PackCharset(), expected);
}

TEST_F(TransferTest, DroppedAndCommandLineFilesImportByTheirExtensionAtOffsetZero) {
  const QString prg = WriteBytes("game.prg", Data);
  const QString raw = WriteBytes("font.bin", Data);
  ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.prg"));
  Main->EnsureImportForm().editOffset->setText("$0100");  // the dialog's offset plays no part
  Main->ProcessCommandLine({"glyphorix", prg, Path("folder.prg"), raw, WriteNative("a.gcs")});
  const QList<TMDIChild*> children = Main->Children();
  ASSERT_EQ(children.size(), 3);
  EXPECT_EQ(Caption(children[0]), "Imported from " + prg);
  EXPECT_EQ(children[0]->Document().PackCharset(), Expected(2));
  EXPECT_EQ(Caption(children[1]), "Imported from " + raw);
  EXPECT_EQ(children[1]->Document().PackCharset(), Expected(0));
  EXPECT_EQ(Caption(children[2]), Path("a.gcs"));
  EXPECT_TRUE(Prompts.DialogsRun.isEmpty());
  EXPECT_TRUE(Prompts.Errors.isEmpty());
}

TEST_F(TransferTest, ExportWritesWhatTheDialogChose) {
  TMDIChild* child = New();
  TCharsetDocument& doc = child->Document();
  doc.SetBit(3, 2, 1);
  doc.SetBit(8 * 5 + 1, 0, 1);
  Prompts.SaveFileNames = {Path("GAME")};
  Prompts.DialogHandler = [](QDialog* dialog) {
    auto* form = qobject_cast<TExportForm*>(dialog);
    if (!form) return int(QDialog::Rejected);
    form->chkScreenData->setChecked(true);
    form->editStartAddress->setText("2049");
    form->accept();
    return form->result();
  };
  Run(Main->Action("FileExport"));
  // On the ".PRG Files" filter the bare name became a PRG file.
  EXPECT_EQ(Main->EnsureExportForm().FileName(), Path("GAME.prg"));
  EXPECT_EQ(Main->EnsureExportForm().lblNormalize->text(), "3 chars");
  TExportOptions options;
  options.Format = efPRG;
  options.ScreenData = true;
  options.StartAddress = 2049;
  const std::vector<uint8_t> written = ReadBytes(Path("GAME.prg"));
  EXPECT_EQ(written, BuildCharsetExport(doc, options));
  EXPECT_EQ(written.size(), 2u + 2048u + 256u);
  EXPECT_FALSE(doc.Modified());
  EXPECT_TRUE(Prompts.Errors.isEmpty());

  // On "All Files" the name stays as typed and its extension picks raw data.
  Main->ExportDialog().FilterIndex = 2;
  Prompts.SaveFileNames = {Path("FONT")};
  Run(Main->Action("FileExport"));
  options.Format = efRaw;
  EXPECT_EQ(ReadBytes(Path("FONT")), BuildCharsetExport(doc, options));
}

TEST_F(TransferTest, AStartAddressThatIsNoNumberWritesNothing) {
  TMDIChild* child = New();
  child->Document().SetBit(0, 0, 1);
  Prompts.SaveFileNames = {Path("GAME.prg")};
  Prompts.DialogHandler = [](QDialog* dialog) {
    auto* form = qobject_cast<TExportForm*>(dialog);
    if (!form) return int(QDialog::Rejected);
    form->editStartAddress->setText("4k");  // Enter straight from the field: never tidied
    return int(QDialog::Accepted);
  };
  Run(Main->Action("FileExport"));
  EXPECT_EQ(Prompts.Errors.size(), 1);
  EXPECT_FALSE(QFile::exists(Path("GAME.prg")));
  EXPECT_TRUE(child->Document().Modified());
}

TEST_F(TransferTest, SimpleViewerIsTheCoresProgramAndLeavesModifiedAlone) {
  TMDIChild* child = New();
  child->SetMulticolor(true);
  child->Document().SetBit(4, 4, 1);
  Prompts.SaveFileNames = {Path("viewer.prg")};
  Run(Main->Action("FileExportSimpleViewer"));
  EXPECT_TRUE(Prompts.DialogsRun.isEmpty());  // no options asked
  const std::vector<uint8_t> written = ReadBytes(Path("viewer.prg"));
  EXPECT_EQ(written, BuildSimpleViewer(child->Document()));
  ASSERT_EQ(written.size(), size_t(kSimpleViewerSize));
  EXPECT_EQ(written[115], 1);
  EXPECT_TRUE(child->Document().Modified());
}

TEST_F(TransferTest, BmpExportedAndImportedAgainGivesThePixelsBack) {
  TMDIChild* child = New();
  child->SetSlotColor(0, 0);
  TCharsetDocument& doc = child->Document();
  for (int i = 0; i < 64; ++i) doc.SetBit((i * 37) % 256, i, 1);
  doc.SetBit(255, 63, 1);
  Prompts.SaveFileNames = {Path("set.bmp")};
  Run(Main->Action("FileExportBMP"));
  ASSERT_TRUE(QFile::exists(Path("set.bmp")));

  TGlobalOptions options = Main->GlobalOptions();
  options.ImportBMPMulticolor = false;
  options.ImportBMPDither = false;
  Main->SetGlobalOptions(options);
  Prompts.OpenFileNames = {Path("set.bmp")};
  Run(Main->Action("FileImportBMP"));
  TMDIChild* imported = Main->ActiveChild();
  ASSERT_NE(imported, child);
  EXPECT_EQ(Caption(imported), "Imported from " + Path("set.bmp"));
  EXPECT_EQ(imported->Document().PixelPlane, doc.PixelPlane);
  EXPECT_FALSE(imported->Document().Modified());
  EXPECT_FALSE(imported->Multicolor());
  EXPECT_TRUE(Prompts.Errors.isEmpty());
}

// A multicolor set in the window's own colors comes back exactly, through a PNG file too.
TEST_F(TransferTest, PngExportAndExactImport) {
  TMDIChild* child = New();
  child->SetMulticolor(true);
  TCharsetDocument& doc = child->Document();
  doc.FillColorRAM(5);  // no shared color: every pair tells its value
  for (int i = 0; i < 64; ++i) doc.SetBit((i * 37) % 256, i, 1);
  for (int x = 0; x < 256; x += 3) doc.SetBit(x, 40, 1);
  doc.SetBit(1, 0, 1);  // with (0, 0) a pair of value 3: the color RAM shows
  Prompts.SaveFileNames = {Path("set.png")};
  Run(Main->Action("FileExportBMP"));
  const std::vector<uint8_t> file = ReadBytes(Path("set.png"));
  ASSERT_GE(file.size(), 8u);
  EXPECT_EQ(std::string(file.begin() + 1, file.begin() + 4), "PNG");

  TGlobalOptions options = Main->GlobalOptions();
  options.ImportBMPMulticolor = true;
  options.ImportBMPDither = true;
  Main->SetGlobalOptions(options);
  Prompts.OpenFileNames = {Path("set.png")};
  Run(Main->Action("FileImportBMP"));
  TMDIChild* imported = Main->ActiveChild();
  ASSERT_NE(imported, child);
  EXPECT_TRUE(Prompts.Errors.isEmpty());
  EXPECT_TRUE(imported->Multicolor());
  EXPECT_EQ(imported->Document().PixelPlane, doc.PixelPlane);
  for (int slot = 0; slot < 3; ++slot)
    EXPECT_EQ(imported->GetSlotColor(slot), child->GetSlotColor(slot)) << slot;
  EXPECT_EQ(imported->Document().ColorRAM[CellIndex(0, 0)], 5);
}

TEST_F(TransferTest, DialogsAskWhatEachCommandNeeds) {
  const TFileDialogRequest import = TMainForm::ImportDialogRequest();
  EXPECT_EQ(import.Title, "Import Character Set");
  EXPECT_TRUE(import.MustExist);
  // The stored filter index counts from the first item: new items only come after the old.
  EXPECT_EQ(import.Filters.split(";;"),
            QStringList({"C64 File Images (*.c64 *.prg *.p00)", "All Files (*.*)",
                         "All C64 Data (*.prg *.64c *.p00 *.c64 *.bin *.raw *.ctm)"}));
  // The filter shown at first is the one that shows every file the command reads.
  const QString shownFirst = import.Filters.split(";;").value(TFilterIndexes{}.Import - 1);
  for (const char* name : {"*.bin", "*.prg", "*.64c", "*.ctm", "*.raw"})
    EXPECT_TRUE(shownFirst.contains(name)) << name;
  // Open reads CharPad projects directly, and has their filter after its first two.
  EXPECT_EQ(TMainForm::OpenDialogRequest().Filters.split(";;"),
            QStringList({"Glyphorix C64 Charset Files (*.gcs)", "All Files (*.*)",
                         "CharPad Projects (*.ctm)"}));
  const TFileDialogRequest exportSpec = TMainForm::ExportDialogRequest("Export Character Set");
  EXPECT_EQ(exportSpec.Filters, ".PRG Files (*.prg);;All Files (*.*)");
  EXPECT_TRUE(exportSpec.ConfirmOverwrite);
  EXPECT_TRUE(exportSpec.DefaultSuffix.isEmpty());  // ".prg" is added by the command alone
  const TFileDialogRequest importBmp = TMainForm::ImportBMPDialogRequest();
  EXPECT_EQ(importBmp.Title, "Import BMP");
  EXPECT_TRUE(importBmp.MustExist);
  const TFileDialogRequest exportBmp = TMainForm::ExportBMPDialogRequest();
  EXPECT_EQ(exportBmp.Title, "Export as BMP");
  EXPECT_EQ(exportBmp.DefaultSuffix, "bmp");
  EXPECT_EQ(exportBmp.Filters, "Windows Bitmap Files (*.bmp);;PNG Pictures (*.png)");
  EXPECT_TRUE(importBmp.Filters.startsWith("Pictures (*.bmp *.png);;"));

  // Without a document the exports are disabled and write nothing; the imports stay.
  Main->UpdateCommands();
  EXPECT_FALSE(Main->Action("FileExport")->isEnabled());
  EXPECT_FALSE(Main->Action("FileExportSimpleViewer")->isEnabled());
  EXPECT_FALSE(Main->Action("FileExportBMP")->isEnabled());
  EXPECT_TRUE(Main->Action("FileImport")->isEnabled());
  EXPECT_TRUE(Main->Action("FileImportBMP")->isEnabled());
}

}  // namespace
