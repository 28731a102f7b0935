// The preferences through the real windows: a start on a store of the test's own (an ini file in
// a temporary folder, never the user's settings), the values as the windows show them, and the
// values the windows give back at exit.
#include "shell/MainFormPrefs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

#include "document/CharsetFile.h"
#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "shell/ScriptedPrompts.h"
#include "shell/dialogs/CopyTextForm.h"
#include "shell/dialogs/OptionsForm.h"
#include "shell/dialogs/TipDialog.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/EffectsForm.h"
#include "shell/palettes/PreviewForm.h"
#include "shell/palettes/ToolForm.h"

namespace {

// Each Start is a separate program run on the same ini file, so a test can check what one run
// leaves for the next. The main windows of all runs stay alive in Mains until TearDown, and
// Prompts is declared before Mains because every main window is given its address and must not
// outlive it.
class MainFormPrefsTest : public ::testing::Test {
 protected:
  // Wide and high enough that the default main window fits with its frame: 419 + 787 + 4 gives
  // 1210 across and 281 + 608 + 8 gives 897 down.
  static constexpr QRect kLargeScreen{0, 0, 1920, 1080};

  // The working folder is remembered because it belongs to the whole process and applying the
  // preferences may change it. Without this a test would pass its folder on to the next one.
  void SetUp() override {
    ASSERT_TRUE(Folder.isValid());
    StorePath = Folder.filePath("Glyphorix.ini");
    StartFolder = QDir::currentPath();
  }
  void TearDown() override {
    // No document may still count as modified when its window goes. The windows are destroyed
    // before the start folder is restored, and Folder, the first member declared, deletes its
    // files only after that.
    for (auto& main : Mains) {
      for (TMDIChild* child : main->Children()) child->Document().ClearModified();
    }
    Mains.clear();
    QDir::setCurrent(StartFolder);
  }

  // Opens the file anew for each caller, who owns the result. QSettings writes pending changes
  // when it is destroyed, so dropping the pointer is enough to get them into the file.
  std::unique_ptr<QSettings> Store() { return OpenPreferenceFile(StorePath); }
  // Stores the values as text, the way an ini file holds them, so a test can also put in values
  // that don't parse. Keys not named here keep what the file already has.
  void Write(const std::vector<std::pair<QString, QString>>& values) {
    auto store = Store();
    for (const auto& [key, text] : values) store->setValue(key, text);
  }
  // A missing key gives an empty string, so comparing with "0" also proves that the key was
  // written.
  QString Stored(const QString& key) { return Store()->value(key).toString(); }

  // A program start up to the command line: windows made, preferences read, nothing shown yet;
  // on one screen large enough for every default place.
  TMainForm& Start(QRect screen = kLargeScreen) {
    auto main = std::make_unique<TMainForm>(&Prompts);
    main->SetTipsShown(true);  // the tip of the day never appears in a test
    // The windows must be made before the load, which first reads their initial state and lays the
    // stored values over it.
    main->CreateForms();
    auto store = Store();
    const QRect screens[] = {screen};
    LoadMainFormPreferences(*main, *store, screens);
    // Moving the pointer does not move the window, so the returned reference stays valid even when
    // a later Start makes the vector grow.
    Mains.push_back(std::move(main));
    return *Mains.back();
  }
  // The program's start: the floating windows wait until they are asked for.
  TMainForm& StartWithFloatingWindowsLater() {
    auto main = std::make_unique<TMainForm>(&Prompts);
    main->SetTipsShown(true);
    // With the floating windows not made yet, the load leaves their values waiting in the main
    // window unless the store says that one of them is to be shown.
    main->CreateForms(/*floatingWindowsLater=*/true);
    auto store = Store();
    const QRect screens[] = {kLargeScreen};
    LoadMainFormPreferences(*main, *store, screens);
    Mains.push_back(std::move(main));
    return *Mains.back();
  }
  // A normal exit: the main window closes, then the preferences are written.
  void Exit(TMainForm& main) {
    // A modified document could hold up the close, which the next line requires to succeed.
    for (TMDIChild* child : main.Children()) child->Document().ClearModified();
    // A failed assertion leaves only this helper, before anything is written. The calling test
    // then continues and fails on its stored values.
    ASSERT_TRUE(main.close());
    auto store = Store();
    // The windows still exist after close(), since Mains owns them, and no event loop has run that
    // would close the floating windows too. Their visibility is therefore still what the test
    // left.
    SaveMainFormPreferences(main, *store);
  }

  QTemporaryDir Folder;
  QString StorePath;
  QString StartFolder;
  TScriptedPrompts Prompts;
  std::vector<std::unique_ptr<TMainForm>> Mains;
};

TEST_F(MainFormPrefsTest, EmptyStoreStartsWithTheDefaultsAndExitWritesEveryValue) {
  TMainForm& main = Start();
  TPreferences expected;
  expected.Directory = QDir::currentPath();
  // With no place stored the floating windows go beside the main window (checked below).
  const TPreferences read = ReadPreferences(main);
  // These three placements are copied whole, so the comparison below says nothing about them. For
  // the preview only the corner is copied, and its size, visibility and scale are still compared
  // with the defaults.
  expected.Tool = read.Tool;
  expected.Color = read.Color;
  expected.Effects = read.Effects;
  expected.Preview.Left = read.Preview.Left;
  expected.Preview.Top = read.Preview.Top;
  EXPECT_EQ(read, expected);
  EXPECT_EQ(main.geometry(), QRect(419, 281, 787, 608));
  // Checked on its own because the tool window's visibility was copied into expected together with
  // its place.
  EXPECT_TRUE(main.EnsureToolForm().isHidden());
  EXPECT_EQ(main.EnsureColorForm().Highlight(), 3);  // the paint color
  EXPECT_EQ(main.EnsureEffectsForm().InsertMode(), 2);
  EXPECT_TRUE(main.EnsureOptionsForm().chkDither->isChecked());
  EXPECT_TRUE(main.ShowTipsAtStartup());

  Exit(main);
  const QStringList keys = Store()->allKeys();
  // A preference added to or dropped from the store changes this count, so it must be updated
  // along with them. The message lists the keys found.
  EXPECT_EQ(keys.size(), 81) << keys.join(", ").toStdString();
  for (const char* key : {"Forms/Main/Height", "Forms/Effects/Visible", "CharsetOptions/Grid",
                          "ToolOptions/PushBrushStyle", "Dialogs/Export/FilterIndex",
                          "Effects/ScaleDenom", "Options/DitherOnPaste", "Tips/ShowAtStartup",
                          "Dialogs/Directory", "Text/TextToClipboard"}) {
    EXPECT_TRUE(keys.contains(key)) << key;
  }
  EXPECT_EQ(Stored("ToolOptions/SprayPaintFlow"), "25");
  // Booleans are written as "1" and "0", not as words.
  EXPECT_EQ(Stored("ToolOptions/PolygonClosed"), "1");
}

// Values past either end go to the nearest valid mode: 9 becomes csvm2x2 and -4 becomes csvm1x1.
// The first half also opens a document, to show that the limited value is the one it starts with.
TEST_F(MainFormPrefsTest, ViewModeIsClampedOnTheWayIn) {
  Write({{"CharsetOptions/ViewMode", "9"}});
  TMainForm& high = Start();
  EXPECT_EQ(high.DefaultAttributes().ViewMode, csvm2x2);
  high.Action("FileNew")->trigger();
  EXPECT_EQ(high.ActiveChild()->ViewMode(), csvm2x2);

  Write({{"CharsetOptions/ViewMode", "-4"}});
  // There was no Exit in between, so the file still holds just the value written above and this
  // start sees -4.
  EXPECT_EQ(Start().DefaultAttributes().ViewMode, csvm1x1);
}

TEST_F(MainFormPrefsTest, ActivePageBeyondTheLastShowsJustify) {
  // Pages count from 0 and 4 is the last, so 12 ends there rather than falling back to the first
  // page.
  Write({{"Effects/ActivePage", "12"}});
  EXPECT_EQ(Start().EnsureEffectsForm().ActivePage(), 4);
}

TEST_F(MainFormPrefsTest, InsertModeComesBackAtTheNextStart) {
  Write({{"Effects/InsertMode", "3"}});
  TMainForm& first = Start();
  EXPECT_EQ(first.EnsureEffectsForm().InsertMode(), 3);  // "Column"
  Exit(first);
  // The file held "3" before the run as well, so this shows that the exit did not overwrite it
  // with the default, 2.
  EXPECT_EQ(Stored("Effects/InsertMode"), "3");
  EXPECT_EQ(Start().EnsureEffectsForm().InsertMode(), 3);
}

TEST_F(MainFormPrefsTest, StoredDitherOffLeavesTheBoxClear) {
  Write({{"Options/ImportBMPDither", "0"}});
  TMainForm& main = Start();
  // The options dialog is made only by this call, after the load, and copies its boxes from the
  // main window's options. Checking both covers the stored value and that copy.
  EXPECT_FALSE(main.EnsureOptionsForm().chkDither->isChecked());
  EXPECT_FALSE(main.GlobalOptions().ImportBMPDither);
}

TEST_F(MainFormPrefsTest, ZoomZeroOpensAtOneAndFlowsBack) {
  Write({{"CharsetOptions/Zoom", "0"}});
  TMainForm& main = Start();
  main.Action("FileNew")->trigger();
  EXPECT_EQ(main.ActiveChild()->Zoom(), 1);
  // Read after File New, so this fixes the value once a document has been opened, not the step
  // that turns 0 into 1. The exit then writes the corrected 1 over the stored 0.
  EXPECT_EQ(main.DefaultAttributes().Zoom, 1);
  Exit(main);
  EXPECT_EQ(Stored("CharsetOptions/Zoom"), "1");
}

// Any nonzero number counts as true. Text that is no number leaves the value already read from the
// windows, here 1, 1 and the paint color 3, and does not turn it into 0.
TEST_F(MainFormPrefsTest, BooleanTwoIsTrueAndUnparsedIntegersKeepTheirDefault) {
  Write({{"CharsetOptions/Grid", "2"},
         {"Options/QuickPaste", "2"},
         {"ToolOptions/LineSize", "abc"},
         {"Effects/ScaleNum", "abc"},
         {"CharsetOptions/PaintColor", "abc"}});
  TMainForm& main = Start();
  EXPECT_TRUE(main.DefaultAttributes().Grid);
  EXPECT_TRUE(main.EnsureOptionsForm().chkQuickPaste->isChecked());
  EXPECT_EQ(main.EnsureToolForm().LineSize(), 1);
  EXPECT_EQ(main.EnsureEffectsForm().ScaleNum(), 1);
  EXPECT_EQ(main.DefaultAttributes().PaintColor, 3);
}

TEST_F(MainFormPrefsTest, RelativeCommandLineNameIsFoundInTheRestoredFolder) {
  QTemporaryDir lastFolder;
  ASSERT_TRUE(lastFolder.isValid());
  TCharsetDocument doc;
  doc.SetBit(3, 3, 1);
  doc.SaveToFile(lastFolder.filePath("font.gcs").toStdString());
  Write({{"Dialogs/Directory", lastFolder.path()}});
  // The font is not in this folder, so the relative name can be found only if the load has made
  // the stored folder current before the command line is read.
  ASSERT_TRUE(QDir::setCurrent(Folder.path()));  // started somewhere else

  TMainForm& main = Start();
  main.ProcessCommandLine({"glyphorix", "font.gcs"});
  ASSERT_EQ(main.Children().size(), 1);
  EXPECT_EQ(main.ActiveChild()->Document().GetBit(3, 3), 1);
}

TEST_F(MainFormPrefsTest, FolderThatHasGoneAwayKeepsTheStartFolder) {
  Write({{"Dialogs/Directory", Folder.filePath("gone")}});
  ASSERT_TRUE(QDir::setCurrent(Folder.path()));
  Start();
  // Compared in canonical form because the system may report the current folder with links
  // resolved, while the temporary path may lead through one.
  EXPECT_EQ(QDir::currentPath(), QDir(Folder.path()).canonicalPath());
}

// What a user changes in one run is what the next run starts with.
TEST_F(MainFormPrefsTest, EverythingAsLeftAtTheNextStart) {
  TMainForm& first = Start();
  first.show();
  first.setGeometry(50, 60, 700, 500);
  first.EnsureToolForm().SelectTool(6);  // Line
  first.EnsureToolForm().SetLineSize(5);
  first.EnsureToolForm().SetLineStyle(3);
  first.EnsureToolForm().SetCircle(true);
  first.EnsureToolForm().SetPolygonClosed(false);
  first.EnsureToolForm().SetSprayPaintFlow(70);
  first.EnsureToolForm().show();
  first.EnsureToolForm().move(100, 120);
  first.EnsureColorForm().show();
  first.EnsureColorForm().move(300, 40);
  first.EnsureEffectsForm().SetActivePage(3);
  first.EnsureEffectsForm().SetScaleNum(7);
  first.EnsureEffectsForm().SetScaleAxis(2);
  first.EnsureEffectsForm().SetFreeRotate(-45);
  // The options are set as a whole, so they are read first and the ones not changed here keep
  // their values.
  TGlobalOptions options = first.GlobalOptions();
  options.Wrap = 2;
  options.ClearColor = 6;
  options.ImportBMPMulticolor = false;
  first.SetGlobalOptions(options);
  first.SetShowTipsAtStartup(false);
  first.SetTextToClipboard("HELLO C64");
  first.OpenDialog().FilterIndex = 2;
  // The changes below are made in a document, yet they must reach the main window's defaults for
  // new documents, because that is where the preferences are read from.
  first.Action("FileNew")->trigger();
  TMDIChild* child = first.ActiveChild();
  child->UserSetMulticolor(true);
  child->UserSetC64ColorRule(true);
  child->UserSetSlotColor(3, 7);  // paint color yellow
  child->UserSetSlotColor(0, 6);
  child->UserSetViewMode(csvm2x1);
  child->SetZoom(4);
  // Taken before the exit, so it holds the state the user sees and not whatever closing might
  // alter.
  const TPreferences left = ReadPreferences(first);
  Exit(first);

  TMainForm& second = Start();
  // Equality alone would miss a value that ReadPreferences leaves out on both sides. The checks
  // that follow therefore ask the windows themselves.
  EXPECT_EQ(ReadPreferences(second), left);
  EXPECT_EQ(second.EnsureToolForm().CurrentTool(), 6);
  EXPECT_FALSE(second.EnsureToolForm().isHidden());  // shown before the main window appears
  EXPECT_FALSE(second.EnsureColorForm().isHidden());
  EXPECT_TRUE(second.EnsureEffectsForm().isHidden());
  // Paint color 7 was set in the document's slot 3. It comes back through the defaults as the
  // color window's highlight.
  EXPECT_EQ(second.EnsureColorForm().Highlight(), 7);
  EXPECT_EQ(second.EnsureEffectsForm().ActivePage(), 3);
  EXPECT_EQ(second.EnsureEffectsForm().FreeRotate(), -45);
  EXPECT_TRUE(second.DefaultAttributes().Multicolor);
  EXPECT_TRUE(second.DefaultAttributes().C64ColorRule);
  EXPECT_EQ(second.DefaultAttributes().Zoom, 4);
  EXPECT_EQ(second.EnsureOptionsForm().Wrap(), 2);
  EXPECT_EQ(second.EnsureCopyTextForm().TextToClipboard(), "HELLO C64");
  second.Action("FileNew")->trigger();
  EXPECT_EQ(second.ActiveChild()->ViewMode(), csvm2x1);
  EXPECT_TRUE(second.ActiveChild()->C64ColorRule());  // a new document starts with the rule
}

TEST_F(MainFormPrefsTest, ClosedFloatingWindowsAreMadeWhenFirstNeededWithTheStoredValues) {
  // All four left edges are stored so that no window is placed beside the main window. Such a move
  // would make the two readings below differ.
  Write({{"ToolOptions/Selected", "6"},
         {"ToolOptions/LineSize", "5"},
         {"Effects/InsertMode", "3"},
         {"CharsetOptions/PaintColor", "7"},
         {"Forms/Tool/Left", "120"},
         {"Forms/Color/Left", "736"},  // stored places, not chosen beside the main window
         {"Forms/Effects/Left", "762"},
         {"Forms/Preview/Left", "736"}});
  TMainForm& main = StartWithFloatingWindowsLater();
  EXPECT_FALSE(main.FloatingWindowsMade());
  // No floating window exists yet, so these values come from what the main window keeps for them.
  const TPreferences before = ReadPreferences(main);
  EXPECT_EQ(before.ToolOptions.LineSize, 5);
  EXPECT_EQ(before.EffectsOptions.InsertMode, 3);

  // A tool key is the first thing to need the tool window.
  EXPECT_TRUE(main.DispatchKey('e'));
  ASSERT_TRUE(main.FloatingWindowsMade());
  EXPECT_EQ(main.EnsureToolForm().CurrentTool(), 2);
  // The last tool being 6 proves the order: the stored choice was applied when the window was
  // made, and only then did the key select tool 2.
  EXPECT_EQ(main.EnsureToolForm().LastTool(), 6);
  EXPECT_EQ(main.EnsureToolForm().LineSize(), 5);
  EXPECT_EQ(main.EnsureToolForm().x(), 120);
  EXPECT_TRUE(main.EnsureToolForm().isHidden());
  EXPECT_EQ(main.EnsureEffectsForm().InsertMode(), 3);
  EXPECT_EQ(main.EnsureColorForm().Highlight(), 7);
  EXPECT_FALSE(main.FloatingWindowsPending());
  TPreferences after = ReadPreferences(main);
  // The key press may change nothing but the selected tool. With that put back from 2 to 6, the
  // reading must match the one taken before the windows existed.
  after.ToolOptions.Selected = 6;  // the key's choice
  EXPECT_EQ(after, before);
}

TEST_F(MainFormPrefsTest, AnOpenFloatingWindowIsMadeAndShownBeforeTheMainWindow) {
  // One visible window is enough to have all three made during the load, but only that one is
  // shown.
  Write({{"Forms/Effects/Visible", "1"}});
  TMainForm& main = StartWithFloatingWindowsLater();
  ASSERT_TRUE(main.FloatingWindowsMade());
  EXPECT_FALSE(main.EnsureEffectsForm().isHidden());
  EXPECT_TRUE(main.EnsureToolForm().isHidden());
}

TEST_F(MainFormPrefsTest, ClosedFloatingWindowsAreMadeAfterTheFirstPaint) {
  TMainForm& main = StartWithFloatingWindowsLater();
  main.MakeFloatingWindowsAfterFirstPaint();
  main.show();
  main.repaint();
  EXPECT_FALSE(main.FloatingWindowsMade());  // not within the paint itself
  // The windows are made from the event loop, possibly not in its first round. The limit of ten
  // keeps the test from hanging if they never are.
  for (int i = 0; i < 10 && !main.FloatingWindowsMade(); ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(main.FloatingWindowsMade());
  EXPECT_TRUE(main.EnsureColorForm().isHidden());
}

TEST_F(MainFormPrefsTest, WindowOpenWhenTheMainWindowClosesCountsAsOpen) {
  TMainForm& main = Start();
  main.show();
  main.EnsureEffectsForm().show();
  Exit(main);
  EXPECT_EQ(Stored("Forms/Effects/Visible"), "1");
  EXPECT_EQ(Stored("Forms/Tool/Visible"), "0");
}

// The real shut-down: closing the main window ends the event loop, and quitting closes the
// floating windows too. What is written is what the user left open.
TEST_F(MainFormPrefsTest, WindowsOpenWhenTheProgramQuitsAreWrittenAsOpen) {
  TMainForm& main = Start();
  main.show();
  main.EnsureToolForm().show();
  // Must exist before the loop runs, since it takes the values at the moment the last window
  // closes.
  TExitPreferences atExit(main);
  // Runs once exec() has started, so the close happens inside the event loop as in the real
  // program.
  QTimer::singleShot(0, &main, [&main] { main.close(); });
  QTimer stuck;  // ends the loop should the close not end it
  QObject::connect(&stuck, &QTimer::timeout, qApp, &QCoreApplication::quit);
  stuck.start(20000);
  ASSERT_EQ(QApplication::exec(), 0);
  const TPreferences values = atExit.Values();
  EXPECT_TRUE(values.Tool.Visible);
  EXPECT_FALSE(values.Color.Visible);
}

// The main window's frame as the placement counts it before a window manager has framed it.
QRect CountedFrame(const QWidget& window) {
  // The margins are left 4, top 28, right 4 and bottom 8. The default 787 x 608 window at (419,
  // 281) counts as 795 x 644 at (415, 253).
  return window.geometry().marginsAdded(QMargins(4, 28, 4, 8));
}
// For the floating windows the given position is already the frame's corner, so the allowance only
// adds to the size: 600 x 250 counts as 608 x 286 from the same corner.
QRect CountedFrame(QPoint corner, const QWidget& window) {
  return QRect(corner, window.size().grownBy(QMargins(4, 28, 4, 8)));
}

TEST_F(MainFormPrefsTest, AtTheFirstStartEveryWindowFitsTheScreenAndNoneCoversAnother) {
  const QRect screens[] = {QRect(0, 0, 1280, 720), QRect(0, 0, 1920, 1080),
                           QRect(0, 24, 1024, 744)};  // a panel along the top
  for (const QRect& screen : screens) {
    SCOPED_TRACE(screen.height());
    // Nothing is written between the rounds, so the store stays empty and every round is a first
    // start.
    TMainForm& main = Start(screen);
    const QRect frame = CountedFrame(main);
    EXPECT_TRUE(screen.contains(frame));
    // The default place and size where they fit.
    if (screen.height() == 1080) {
      EXPECT_EQ(main.geometry(), QRect(419, 281, 787, 608));
    }
    QWidget* windows[] = {&main.EnsureToolForm(), &main.EnsureColorForm(),
                          &main.EnsureEffectsForm(), &main.EnsurePreviewForm()};
    std::vector<QRect> placed;
    for (QWidget* w : windows) {
      SCOPED_TRACE(w->windowTitle().toStdString());
      const QRect r = CountedFrame(w->pos(), *w);
      EXPECT_TRUE(screen.contains(r));
      // Beside the main window, or inside its client area along the right edge.
      EXPECT_TRUE(!r.intersects(frame) || main.geometry().contains(r));
      // Each window is compared with those placed before it, which covers every pair once.
      for (const QRect& other : placed) EXPECT_FALSE(r.intersects(other));
      placed.push_back(r);
    }
  }
}

TEST_F(MainFormPrefsTest, ALayoutFromALargerScreenIsFittedIntoASmallerOne) {
  // As a 1920 x 1080 desktop left them, started on 1280 x 720.
  Write({{"Forms/Main/Left", "300"},
         {"Forms/Main/Top", "200"},
         {"Forms/Main/Width", "1500"},
         {"Forms/Main/Height", "800"},
         {"Forms/Tool/Left", "1650"},
         {"Forms/Tool/Top", "100"},
         {"Forms/Tool/Visible", "1"},
         {"Forms/Color/Left", "1650"},
         {"Forms/Color/Top", "400"},
         {"Forms/Color/Visible", "1"},
         {"Forms/Effects/Left", "1200"},
         {"Forms/Effects/Top", "700"},
         {"Forms/Effects/Visible", "1"},
         {"Forms/Preview/Left", "100"},
         {"Forms/Preview/Top", "1000"},
         {"Forms/Preview/Width", "600"},
         {"Forms/Preview/Height", "250"},
         {"Forms/Preview/Visible", "1"}});
  const QRect screen(0, 0, 1280, 720);
  TMainForm& main = Start(screen);
  EXPECT_TRUE(screen.contains(CountedFrame(main)));
  // The stored height of 800 needs 836 with the frame. The screen has 720, which leaves 684 inside
  // it.
  EXPECT_EQ(main.geometry().height(), 800 - 800 + 720 - 36);  // shrunk to the screen
  // The stored width of 1500 is too wide as well, and 4 on either side leaves 1272.
  EXPECT_EQ(main.geometry().width(), 1280 - 8);
  QWidget* windows[] = {&main.EnsureToolForm(), &main.EnsureColorForm(), &main.EnsureEffectsForm(),
                        &main.EnsurePreviewForm()};
  for (QWidget* w : windows) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    EXPECT_TRUE(screen.contains(CountedFrame(w->pos(), *w)));
  }
  EXPECT_EQ(main.EnsurePreviewForm().size(), QSize(600, 250));  // it fits: its size is kept
  // Only the stored left edge, 1650, lies beyond the screen, so the window moves sideways and its
  // top stays.
  EXPECT_EQ(main.EnsureToolForm().y(), 100);                    // moved only as far as needed
}

TEST_F(MainFormPrefsTest, AMainWindowLeftMaximizedComesBackMaximizedWithItsNormalBounds) {
  {
    TMainForm& main = Start();
    main.setGeometry(100, 120, 700, 500);
    main.showMaximized();
    // Lets the change to maximized take effect before it is checked and the preferences are read.
    QCoreApplication::processEvents();
    ASSERT_TRUE(main.isMaximized());
    Exit(main);
  }
  EXPECT_EQ(Stored("Forms/Main/Maximized"), "1");
  // The width kept is that of the normal window, not of the maximized one, so there is a size to
  // go back to.
  EXPECT_EQ(Stored("Forms/Main/Width"), "700");
  TMainForm& again = Start();
  EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
  // Gives 700 x 500 only if the load set the normal bounds as well as the maximized state.
  again.showNormal();
  EXPECT_EQ(again.geometry().size(), QSize(700, 500));
}

TEST_F(MainFormPrefsTest, WindowsOffEveryScreenAreBroughtBack) {
  auto main = std::make_unique<TMainForm>(&Prompts);
  // No store is loaded here. A load from an empty one would choose places beside the main window,
  // while this test sets the places itself.
  main->CreateForms();
  TPreferences prefs = ReadPreferences(*main);
  // Spans -3000 to -2400 across and so touches no screen. It must be moved but keep its size,
  // which fits.
  prefs.Main = {-3000, 100, 600, 400};
  prefs.Tool = {5000, 5000, true};
  prefs.Color = {200, 100, false};  // on the screen: stays
  const std::vector<QRect> screens = {QRect(0, 0, 1280, 800)};
  ApplyPreferences(*main, prefs, screens);
  EXPECT_TRUE(main->geometry().intersects(screens[0]));
  EXPECT_EQ(main->geometry().size(), QSize(600, 400));
  EXPECT_TRUE(
      QRect(main->EnsureToolForm().pos(), main->EnsureToolForm().size()).intersects(screens[0]));
  // A window already wholly on the screen must not move at all, not even to a tidier place.
  EXPECT_EQ(main->EnsureColorForm().pos(), QPoint(200, 100));
  Mains.push_back(std::move(main));
}

// Each default for new documents lands in its own member of the main window's defaults and is
// read back from there.
TEST_F(MainFormPrefsTest, EveryDefaultForNewDocumentsReachesTheWindowAndComesBack) {
  TMainForm& main = Start();
  TPreferences prefs = ReadPreferences(main);
  // The values go by position, so they depend on the order of the members. The four colors 7, 6,
  // 11 and 12 all differ, so a mix-up between slots would show below.
  prefs.CharsetOptions = {true, csvm2x2, true, true, 7, 6, 11, 12, 4, true, true};
  const QRect screens[] = {kLargeScreen};
  ApplyPreferences(main, prefs, screens);
  const TCharsetAttributes& a = main.DefaultAttributes();
  EXPECT_TRUE(a.Multicolor);
  EXPECT_EQ(a.ViewMode, csvm2x2);
  EXPECT_TRUE(a.LineBasedColor);
  EXPECT_TRUE(a.OverrideColor);
  EXPECT_EQ(a.Color(3), 7);
  EXPECT_EQ(a.Color(0), 6);
  EXPECT_EQ(a.Color(1), 11);
  EXPECT_EQ(a.Color(2), 12);
  EXPECT_EQ(a.Zoom, 4);
  EXPECT_TRUE(a.Grid);
  EXPECT_TRUE(a.C64ColorRule);
  // The checks above cover the way into the window. This one covers the way back, where a member
  // read from the wrong place would differ.
  EXPECT_EQ(ReadPreferences(main).CharsetOptions, prefs.CharsetOptions);
}

}  // namespace
