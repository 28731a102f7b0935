// Where the file dialogs open: Save As of a document that has a file starts in that file's
// folder with its name, whatever the working folder is; everything else starts in the working
// folder, the last folder used. And the real choice box's answers.
#include <QAbstractButton>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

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

// The real choice box: the button clicked gives its index, and Escape the last one. The timer
// fires inside the box's own event loop, where the box is the active modal window.
TEST(ChoiceBoxTest, TheChosenButtonsIndexAndEscapeForTheLast) {
  const QStringList choices = {"Overwrite", "Save As...", "Cancel"};
  struct TCase {
    QString Click;  // empty: press Escape
    int Expected;
  };
  for (const TCase& c :
       {TCase{"Overwrite", 0}, TCase{"Save As...", 1}, TCase{"Cancel", 2}, TCase{"", 2}}) {
    SCOPED_TRACE(c.Click.toStdString());
    QString shown;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      shown = box->text();
      for (QAbstractButton* button : box->buttons())
        if (!c.Click.isEmpty() && button->text() == c.Click) return button->click();
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(box, &escape);
      if (box->isVisible()) box->done(QDialog::Rejected);  // never left waiting
    });
    TUserPrompts prompts;
    EXPECT_EQ(prompts.AskChoice(nullptr, "Which?", choices), c.Expected);
    EXPECT_EQ(shown, "Which?");
  }
}

}  // namespace
