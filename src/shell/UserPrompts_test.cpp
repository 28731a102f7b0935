// Where the file dialogs open: Save As of a document that has a file starts in that file's
// folder with its name, whatever the working folder is; everything else starts in the working
// folder, the last folder used.
#include <QFileDialog>

#include "shell/ShellFixture_test.h"

namespace {

class SaveAsFolderTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(QDir(Dir.path()).mkpath("doc") && QDir(Dir.path()).mkpath("elsewhere"));
    OldCurrent = QDir::currentPath();
    QDir::setCurrent(Path("elsewhere"));
  }
  void TearDown() override {
    QDir::setCurrent(OldCurrent);
    ShellTest::TearDown();
  }
  // What a real dialog shows for the last request the program made: its folder and the file
  // that Enter would choose.
  QString ChosenByEnter() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    TFileDialogState state;
    state.FileName = LastName;
    PrepareFileDialog(dialog, Prompts.FileRequests.last(), state);
    return QDir(dialog.directory()).filePath(QFileInfo(LastName).fileName());
  }
  QString LastName;
  QString OldCurrent;
};

TEST_F(SaveAsFolderTest, NamedDocumentStartsInItsOwnFolder) {
  // The same base name exists in the working folder: Enter must not choose that one.
  const QString own = WriteNative("doc/font.gcs");
  WriteNative("elsewhere/font.gcs");
  Prompts.OpenFileNames = {own};
  Main->Action("FileOpen")->trigger();
  Prompts.SaveFileNames = {""};
  Main->Action("FileSaveAs")->trigger();
  ASSERT_EQ(Prompts.FileRequests.size(), 2);
  EXPECT_EQ(Prompts.FileRequests.last().Folder, Path("doc"));
  LastName = own;
  EXPECT_EQ(ChosenByEnter(), own);
}

TEST_F(SaveAsFolderTest, UntitledDocumentStartsInTheLastFolderUsed) {
  New();
  Prompts.SaveFileNames = {""};
  Main->Action("FileSaveAs")->trigger();
  ASSERT_EQ(Prompts.FileRequests.size(), 1);
  EXPECT_TRUE(Prompts.FileRequests.last().Folder.isEmpty());
  LastName = "Untitled 1.gcs";
  EXPECT_EQ(ChosenByEnter(), Path("elsewhere/Untitled 1.gcs"));
}

}  // namespace
