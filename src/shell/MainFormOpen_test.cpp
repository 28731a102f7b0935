// Files that do not open: what File > Open says about them, and the main window as it was before,
// with the window made for the file gone again.
#include <QFile>
#include <QMenuBar>

#include "shell/ShellFixture_test.h"

namespace {

class OpenErrorTest : public ShellTest {
 protected:
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return Path(name);
  }
  QByteArray Native() {
    QFile file(WriteNative("good.gcs"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  // The frame's visible state: menu bar, status panels, the active window.
  struct TFrameState {
    QStringList Menus;
    QStringList Status;
    TMDIChild* Active;
    bool operator==(const TFrameState&) const = default;
  };
  TFrameState Frame() {
    TFrameState state{{}, {}, Main->ActiveChild()};
    for (QAction* a : Main->menuBar()->actions()) state.Menus << a->text();
    for (int panel = 1; panel < 8; ++panel) state.Status << Main->StatusText(panel);
    return state;
  }
  void Open(const QString& name) {
    Prompts.OpenFileNames = {name};
    Main->Action("FileOpen")->trigger();
    QApplication::processEvents();
  }
};

TEST_F(OpenErrorTest, EveryErrorNamesTheFile) {
  const QByteArray native = Native();
  QByteArray future = native;
  future[12] = 2;
  const QString picture = "This is a picture; use File > Import BMP to open it";
  const struct {
    const char* Name;
    QByteArray Bytes;
    QString Why;
  } cases[] = {
      {"notes.txt", "not a character set", "This is not a valid file"},
      {"cut.gcs", native.left(native.size() - 1), "This is not a valid file"},
      {"future.gcs", future, "You need version 0.2 or greater to open this file"},
      {"sprites.bmp", QByteArray("BM") + QByteArray(60, '\0'), picture},
      {"logo.PNG", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(60, '\0'), picture},
  };
  for (const auto& c : cases) {
    Prompts.Errors.clear();
    const QString path = Write(c.Name, c.Bytes);
    Open(path);
    EXPECT_EQ(Prompts.Errors, QStringList{"Cannot open file \"" + path + "\": " + c.Why}) << c.Name;
    EXPECT_TRUE(Main->Children().isEmpty()) << c.Name;
  }
  // Named like a picture but holding a native file: it opens as what it holds.
  Prompts.Errors.clear();
  Open(Write("native.bmp", native));
  EXPECT_EQ(Main->Children().size(), 1);
  EXPECT_TRUE(Prompts.Errors.isEmpty());
}

// The window made for a file that does not come goes again, whether Open reports it or a dropped
// or command-line file goes quietly; the window active before is active again, with its menus and
// status, and the next window made and closed leaves it so too.
TEST_F(OpenErrorTest, AFailedOpenLeavesTheFrameAsItWas) {
  const QByteArray native = Native();
  const QString project = Write("cut.ctm", QByteArray("CTM\x05", 4) + QByteArray(40, '\1'));
  const QString files[] = {
      project,
      Write("cut.gcs", native.left(native.size() - 1)),
      Write("sprites.bmp", "BM"),
      Path("absent.gcs"),
  };
  const TFrameState empty = Frame();
  for (const QString& file : files) {
    Open(file);
    EXPECT_EQ(Frame(), empty) << file.toStdString();
  }
  TMDIChild* first = New();
  first->Document().SetBit(1, 1, 1);
  Main->UpdateStatus();
  const TFrameState before = Frame();
  ASSERT_EQ(before.Active, first);
  for (const QString& file : files) {
    Open(file);
    EXPECT_EQ(Frame(), before) << file.toStdString();
  }
  // Quietly, other damaged files come in as raw C64 data; a project has no such way out.
  Main->ProcessCommandLine({"glyphorix", project});
  QApplication::processEvents();
  EXPECT_EQ(Frame(), before) << "from the command line";
  EXPECT_EQ(Prompts.Errors.size(), 2 * std::size(files));  // Open's, without and with a window
  ASSERT_EQ(Main->Children(), QList<TMDIChild*>{first});

  TMDIChild* second = New();
  EXPECT_EQ(Main->ActiveChild(), second);
  Main->Action("FileClose")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Frame(), before);
}

}  // namespace
