// Save when the file is no longer what the window loaded, is write-protected or is no file at
// all, and Open of a file that is open already.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "shell/ShellFixture_test.h"

namespace {

class SaveTest : public ShellTest {
 protected:
  // A document window on a native file of its own with one pixel set and one edit after it.
  TMDIChild* OpenEdited(const QString& name) {
    const QString file = WriteNative(name);
    Main->OpenFile(file);
    TMDIChild* child = Main->ActiveChild();
    child->Document().SetBit(6, 6, 1);
    return child;
  }
  // What another program does: the same file with other content.
  void ChangeElsewhere(const QString& file) {
    TCharsetDocument other;
    other.SetBit(3, 3, 1);
    other.SaveToFile(file.toStdString());
  }
  static int BitInFile(const QString& file, int x, int y) {
    TCharsetDocument back;
    back.LoadFromFile(file.toStdString());
    return back.GetBit(x, y);
  }
};

TEST_F(SaveTest, SaveAsksBeforeOverwritingAFileChangedElsewhere) {
  struct TCase {
    const char* Name;
    int Choice;       // -1: no question expected
    bool Overwrites;  // the window's edit is in the file afterwards
    bool SavedAs;     // the window now has the other name
  };
  const TCase cases[] = {
      {"overwrite", 0, true, false},
      {"save as", 1, false, true},
      {"cancel", 2, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString name = QString(c.Name).replace(' ', '-') + ".gcs";
    TMDIChild* child = OpenEdited(name);
    const QString file = Path(name), other = Path("other-" + name);
    ChangeElsewhere(file);
    Prompts.Questions.clear();
    Prompts.Choices = {c.Choice};
    Prompts.SaveFileNames = {other};
    Main->Action("FileSave")->trigger();
    ASSERT_EQ(Prompts.Questions.size(), 1);
    EXPECT_EQ(Prompts.Questions[0], name +
                                        " has been changed by another program since it was "
                                        "opened or saved here. Overwrite it with this window's "
                                        "version?");
    EXPECT_EQ(Prompts.ChoicesOffered.last(), QStringList({"Overwrite", "Save As...", "Cancel"}));
    EXPECT_EQ(BitInFile(file, 6, 6), c.Overwrites ? 1 : 0);
    EXPECT_EQ(BitInFile(file, 3, 3), c.Overwrites ? 0 : 1);  // the other program's edit
    EXPECT_EQ(QFile::exists(other), c.SavedAs);
    if (c.SavedAs) {
      EXPECT_EQ(BitInFile(other, 6, 6), 1);
    }
    EXPECT_EQ(Caption(child), c.SavedAs ? other : file);
    EXPECT_EQ(child->Document().Modified(), c.Choice == 2);
    child->Document().ClearModified();
    child->parentWidget()->close();
  }
}

TEST_F(SaveTest, TheClosePromptsSaveAsksAsSaveDoes) {
  TMDIChild* child = OpenEdited("closing.gcs");
  const QString file = Path("closing.gcs");
  ChangeElsewhere(file);
  Prompts.Answers = {TAnswer::Yes};  // save changes?
  Prompts.Choices = {2};             // changed elsewhere: cancel
  EXPECT_FALSE(child->parentWidget()->close());
  EXPECT_EQ(Prompts.Questions.size(), 2);
  EXPECT_EQ(BitInFile(file, 3, 3), 1);
  Prompts.Answers = {TAnswer::Yes};
  Prompts.Choices = {0};  // overwrite
  EXPECT_TRUE(child->parentWidget()->close());
  EXPECT_EQ(BitInFile(file, 6, 6), 1);
}

TEST_F(SaveTest, SaveAsksNothingWhenOnlyThisWindowChangedTheFile) {
  TMDIChild* child = OpenEdited("mine.gcs");
  const QString file = Path("mine.gcs");
  Main->Action("FileSave")->trigger();
  child->Document().SetBit(7, 7, 1);
  Main->Action("FileSave")->trigger();  // over its own save
  // Another program writes the very same bytes (a copy put back): nothing of its is lost.
  const std::string copy = Path("copy.gcs").toStdString();
  std::filesystem::copy_file(file.toStdString(), copy);
  std::filesystem::rename(copy, file.toStdString());
  child->Document().SetBit(8, 8, 1);
  Main->Action("FileSave")->trigger();
  EXPECT_TRUE(Prompts.Questions.isEmpty()) << Prompts.Questions.join("\n").toStdString();
  EXPECT_EQ(BitInFile(file, 8, 8), 1);
}

TEST_F(SaveTest, OpeningAFileOpenAlreadyShowsItsWindow) {
  const QString file = WriteNative("once.gcs");
  Main->OpenFile(file);
  TMDIChild* first = Main->ActiveChild();
  New();
  std::filesystem::create_symlink("once.gcs", Path("link.gcs").toStdString());
  for (const QString& spelling : {file, Path("./once.gcs"), Path("link.gcs")}) {
    SCOPED_TRACE(spelling.toStdString());
    Main->OpenFile(spelling);
    EXPECT_EQ(Main->Children().size(), 2);
    EXPECT_EQ(Main->ActiveChild(), first);
    New();
    Main->Children().last()->parentWidget()->close();
  }
}

TEST_F(SaveTest, AWriteProtectedFileIsOverwrittenOnlyWhenTheUserSaysSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "for anyone else the permission itself refuses";
  TMDIChild* child = OpenEdited("locked.gcs");
  const QString file = Path("locked.gcs");
  ASSERT_EQ(::chmod(file.toLocal8Bit().constData(), 0444), 0);
  const QString question = "locked.gcs is write-protected. Overwrite it anyway?";
  Prompts.Choices = {1};
  Main->Action("FileSave")->trigger();
  EXPECT_EQ(Prompts.Questions, QStringList({question}));
  EXPECT_EQ(Prompts.ChoicesOffered.last(), QStringList({"Overwrite Anyway", "Cancel"}));
  EXPECT_EQ(BitInFile(file, 6, 6), 0);
  EXPECT_TRUE(child->Document().Modified());

  Prompts.Choices = {0};
  Main->Action("FileSave")->trigger();
  EXPECT_EQ(BitInFile(file, 6, 6), 1);
  EXPECT_FALSE(child->Document().Modified());
  struct stat st {};
  ASSERT_EQ(::stat(file.toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);

  // Save As onto another write-protected file asks the same, after the dialog's own question.
  const QString target = WriteNative("target.gcs");
  ASSERT_EQ(::chmod(target.toLocal8Bit().constData(), 0444), 0);
  child->Document().SetBit(9, 9, 1);
  Prompts.Questions.clear();
  Prompts.SaveFileNames = {target};
  Prompts.Choices = {1};
  Main->Action("FileSaveAs")->trigger();
  EXPECT_EQ(Prompts.Questions,
            QStringList({"target.gcs is write-protected. Overwrite it anyway?"}));
  EXPECT_EQ(BitInFile(target, 9, 9), 0);
  EXPECT_EQ(Caption(child), file);
  EXPECT_TRUE(Prompts.Errors.isEmpty());
}

// A named pipe nobody reads once held Save As in its open until a reader came; here a reader
// comes after a while so a regression fails instead of hanging the test program.
TEST_F(SaveTest, SaveAsRefusesANamedPipe) {
  const QString pipe = Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0644), 0);
  std::atomic<bool> done{false};
  std::thread rescue([&] {
    for (int i = 0; i < 200 && !done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (done) return;
    const int reader = ::open(pipe.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::close(reader);
  });
  TMDIChild* child = New();
  Prompts.SaveFileNames = {pipe};
  Main->Action("FileSaveAs")->trigger();
  done = true;
  rescue.join();
  ASSERT_EQ(Prompts.Errors.size(), 1);
  EXPECT_EQ(Prompts.Errors[0],
            "Cannot save to \"" + pipe + "\": it is a named pipe, not a regular file");
  EXPECT_EQ(Caption(child), "Untitled 1");
}

}  // namespace
