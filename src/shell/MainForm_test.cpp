// The main window: naming, opening, saving and closing documents, command states, the command
// line and shut-down, driven through its real commands.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

#include "clipboard/C64CharSetClipBoard.h"
#include "shell/ShellFixture_test.h"
#include "shell/dialogs/OptionsForm.h"
#include "shell/dialogs/ShortcutsForm.h"
#include "shell/dialogs/TipDialog.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolIds.h"
#include "transfer/LongPath.h"

namespace {

// Drives the main window through its named actions, Qt events and direct calls, then compares
// captions, status panels, action states and document bits with literal values. User input comes
// from Prompts: a test queues file names and answers or installs a dialog handler before it
// triggers a command, and afterwards reads back the recorded questions, errors and dialogs. Where
// a test is about command states, UpdateCommands usually runs between the change and the check,
// because a state read earlier may be stale. Saved content is verified by loading the file into a
// second document, so that the bytes on disk are tested and not the ones in memory.
QStringList MenuTitles(TMainForm& main) {
  QStringList titles;
  for (QAction* a : main.menuBar()->actions()) titles << a->text();
  return titles;
}

TEST_F(ShellTest, MainWindowCaptionAndBounds) {
  EXPECT_EQ(Main->windowTitle(), "Glyphorix 0.35 Beta - C64 Character Set Editor - Fennoway");
  // findChildren searches recursively, so a label nested anywhere below the status bar would also
  // change this count.
  EXPECT_EQ(Main->statusBar()->findChildren<QLabel*>().size(), 8);
  EXPECT_EQ(Main->StatusPanel(0)->width(), 256);
  EXPECT_EQ(Main->StatusPanel(4)->width(), 130);
}

TEST_F(ShellTest, AHintLongerThanItsPanelIsCutInsideIt) {
  QLabel* panel = Main->StatusPanel(0);
  const QString shortHint = "Open a file";
  const QString longHint =
      "Cuts the selection and puts it on the Clipboard, then says so at "
      "great length so that no status panel could ever hold all of it";
  // The short hint proves that text which fits is shown unchanged. Without it, a panel that
  // displayed nothing would pass the width check.
  for (const QString& hint : {shortHint, longHint}) {
    SCOPED_TRACE(hint.toStdString());
    QStatusTipEvent tip(hint);
    QApplication::sendEvent(Main.get(), &tip);
    EXPECT_EQ(Main->StatusText(0), hint);  // the whole hint is still what the panel holds
    // The visible text is measured in the panel's own font against the area inside its frame and
    // margins, while StatusText above still returns the uncut hint.
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
    if (hint == shortHint) {
      EXPECT_EQ(panel->text(), hint);
    }
  }
}

TEST_F(ShellTest, ToolbarButtonsInOrderWithTooltips) {
  QStringList tips;
  // Separators are written as "|", which makes the grouping of the buttons part of the comparison,
  // not only their order.
  for (QAction* a : Main->StandardToolbar()->actions())
    tips << (a->isSeparator() ? "|" : a->toolTip());
  EXPECT_EQ(tips, QStringList({"New", "Open", "Save", "|", "Cut", "Copy", "Paste", "|", "Cascade",
                               "Tile Horizontally", "Tile Vertically", "|", "Tool Window",
                               "Color Window", "Effects Window", "|", "Screen"}));
  EXPECT_EQ(Main->Action("FileSaveAs")->statusTip(), "Save current file with different name");
}

TEST_F(ShellTest, NewNamesCountExistingWindows) {
  EXPECT_EQ(Caption(New()), "Untitled 1");
  TMDIChild* second = New();
  EXPECT_EQ(Caption(second), "Untitled 2");
  // Closing the first and choosing New gives number 2 again: the count, not a counter.
  Main->Children().first()->parentWidget()->close();
  // One window is left and it is already called "Untitled 2", so the new one repeats its caption.
  // Unnamed captions are not unique and cannot serve to identify a window.
  EXPECT_EQ(Caption(New()), "Untitled 2");
}

// No window is open beforehand, yet the caption is number 2: the pasted window is already among
// the counted ones when it gets its name, so 1 + 1 gives 2, where a plain New in an empty frame
// gives 1.
TEST_F(ShellTest, PasteNewCountsItsOwnWindow) {
  TCharsetDocument source;
  source.SetBit(3, 4, 1);
  Main->CharsetClipboard().CopyFrom(source, {0, 0, 7, 7});
  // Gives pending clipboard notifications a chance to arrive before the main window is asked what
  // the clipboard holds.
  QApplication::processEvents();
  ASSERT_TRUE(Main->ClipboardHasCharset());
  Main->UpdateCommands();
  // Asserted before the trigger, because triggering from code would not by itself show that a user
  // could choose the command.
  ASSERT_TRUE(Main->Action("actionPasteNew")->isEnabled());
  Main->Action("actionPasteNew")->trigger();
  TMDIChild* child = Main->ActiveChild();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(Caption(child), "Untitled 2");
  EXPECT_EQ(child->Document().GetBit(3, 4), 1);
  std::string_view name;
  EXPECT_FALSE(child->UndoBuffer().UndoName(name));  // no undo step for the pasted content
}

TEST_F(ShellTest, MenuBarMergesTheActiveDocumentsMenus) {
  EXPECT_EQ(MenuTitles(*Main), QStringList({"&File", "&Edit", "&Tools", "&Window", "&Help"}));
  TMDIChild* child = New();
  EXPECT_EQ(MenuTitles(*Main),
            QStringList({"&File", "&Edit", "&View", "&Charset", "&Tools", "&Window", "&Help"}));
  // Both title lists have "&Edit" at index 1, so the titles cannot tell whose menu it is.
  // Comparing the action itself shows that the document's Edit menu has taken the place of the
  // main window's.
  EXPECT_EQ(Main->menuBar()->actions()[1], child->MergedMenus()[0]->menuAction());
  child->parentWidget()->close();
  EXPECT_EQ(MenuTitles(*Main), QStringList({"&File", "&Edit", "&Tools", "&Window", "&Help"}));
}

// The document commands exist once: they act on the active document and are off without one.
TEST_F(ShellTest, DocumentCommandsActOnTheActiveDocumentAndAreOffWithoutOne) {
  QAction* selectAll = Main->DocumentCommands().Action("actionSelectAll");
  ASSERT_NE(selectAll, nullptr);
  EXPECT_FALSE(selectAll->isEnabled());
  TMDIChild* first = New();
  TMDIChild* second = New();
  // Looking the command up through a document returns the very same object, so a change to its
  // state or text is seen from both windows.
  EXPECT_EQ(first->Action("actionSelectAll"), selectAll);
  EXPECT_EQ(first->MergedMenus(), second->MergedMenus());
  ASSERT_EQ(Main->ActiveChild(), second);
  selectAll->trigger();
  // The rectangle built from two corner points includes both of them: columns 0 to 31 and rows 0
  // to 7, which is 32 x 8 = 256 cells.
  const QRect all(QPoint(0, 0), QPoint(31, 7));
  EXPECT_EQ(second->CharsetGrid()->Selection(), all);
  EXPECT_NE(first->CharsetGrid()->Selection(), all);
  // The document's parent widget is the MDI sub-window around it, and that is what the MDI area
  // can activate.
  Main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
  ASSERT_EQ(Main->ActiveChild(), first);
  selectAll->trigger();
  EXPECT_EQ(first->CharsetGrid()->Selection(), all);
  first->parentWidget()->close();
  second->parentWidget()->close();
  // UpdateCommands is not called here: closing the last document must switch the shared command
  // off on its own.
  EXPECT_FALSE(selectAll->isEnabled());
}

TEST_F(ShellTest, CommandStatesWithAndWithoutDocument) {
  Main->UpdateCommands();
  for (QAction* a : {Main->Action("FileSave"), Main->Action("FileSaveAs"), Main->Action("FileExport"),
                     Main->Action("FileExportSimpleViewer"), Main->Action("FileExportBMP"), Main->Action("FileClose")}) {
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  }
  // Both imports stay available without a document, unlike the saving and exporting commands
  // above.
  EXPECT_TRUE(Main->Action("FileImport")->isEnabled());
  EXPECT_TRUE(Main->Action("FileImportBMP")->isEnabled());
  for (int panel = 1; panel <= 6; ++panel) EXPECT_EQ(Main->StatusText(panel), "");

  New();
  Main->UpdateCommands();
  for (QAction* a : {Main->Action("FileSave"), Main->Action("FileSaveAs"), Main->Action("FileExport"),
                     Main->Action("FileExportSimpleViewer"), Main->Action("FileExportBMP"), Main->Action("FileClose")}) {
    EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  }
  // A new document starts with character 0 in focus, which is "@" in the C64's screen codes.
  EXPECT_EQ(Main->StatusText(1), "0 [@]");
  EXPECT_EQ(Main->StatusText(6), "1 x 1");
}

TEST_F(ShellTest, ToolsMenuShowsAndChecksTheFloatingWindows) {
  Main->Action("actionToolWindow")->trigger();
  Main->UpdateCommands();
  EXPECT_TRUE(Main->Action("actionToolWindow")->isChecked());
  // The color window's action is checked as well, to show that the two check marks do not follow
  // the same window.
  EXPECT_FALSE(Main->Action("actionColorWindow")->isChecked());
  // The same action toggles: the first trigger showed the window, this one hides it, and the check
  // mark follows at the next UpdateCommands.
  Main->Action("actionToolWindow")->trigger();
  Main->UpdateCommands();
  EXPECT_FALSE(Main->Action("actionToolWindow")->isChecked());
}

TEST_F(ShellTest, SaveWithoutNameAsksAndNamesTheWindow) {
  TMDIChild* child = New();
  child->Document().SetBit(1, 1, 1);
  Prompts.SaveFileNames = {Path("one.gcs")};
  Main->Action("FileSave")->trigger();
  EXPECT_TRUE(QFile::exists(Path("one.gcs")));
  EXPECT_EQ(Caption(child), Path("one.gcs"));
  EXPECT_TRUE(child->Session().HasFileName());
  EXPECT_FALSE(child->CharsetGrid()->Modified());
  // The second Save writes to the name without a dialog.
  child->Document().SetBit(2, 2, 1);
  Main->Action("FileSave")->trigger();
  // The count covers both saves, so it is the second one that must not have opened a dialog.
  EXPECT_EQ(Prompts.FileDialogsShown, 1);
  TCharsetDocument back;
  back.LoadFromFile(Path("one.gcs").toStdString());
  // This bit was set after the first save, so only the second save can have put it into the file.
  EXPECT_EQ(back.GetBit(2, 2), 1);
}

TEST_F(ShellTest, SaveAsCancelledKeepsNameAndCaption) {
  TMDIChild* child = New();
  Prompts.SaveFileNames = {""};
  Main->Action("FileSaveAs")->trigger();
  EXPECT_EQ(Caption(child), "Untitled 1");
  EXPECT_FALSE(child->Session().HasFileName());
}

TEST_F(ShellTest, FailedSaveAsIsReportedAndKeepsTheName) {
  TMDIChild* child = New();
  // The folder does not exist, so a name is chosen but the write fails. Caption and session may
  // therefore take the new name only after the file has been written.
  Prompts.SaveFileNames = {Path("missing-folder/x.gcs")};
  Main->Action("FileSaveAs")->trigger();
  EXPECT_EQ(Prompts.Errors.size(), 1);
  EXPECT_EQ(Caption(child), "Untitled 1");
  EXPECT_FALSE(child->Session().HasFileName());
}

TEST_F(ShellTest, ClosePromptPaths) {
  // Unmodified: closes without a question.
  New()->parentWidget()->close();
  EXPECT_TRUE(Prompts.Questions.isEmpty());
  EXPECT_TRUE(Main->Children().isEmpty());

  // Modified and unnamed: Yes, then Cancel in the file dialog keeps the window open.
  TMDIChild* child = New();
  child->Document().SetBit(0, 0, 1);
  Prompts.Answers = {TAnswer::Yes};
  Prompts.SaveFileNames = {""};
  // QWidget::close returns false when the close event is refused, which is how a veto by the
  // prompt reaches the caller.
  EXPECT_FALSE(child->parentWidget()->close());
  EXPECT_EQ(Prompts.Questions.last(), "Untitled 1 has not been saved.  Save it now?");
  EXPECT_EQ(Main->Children().size(), 1);

  // Cancel keeps it open; No closes it unsaved.
  Prompts.Answers = {TAnswer::Cancel};
  EXPECT_FALSE(child->parentWidget()->close());
  // The document still counts as modified after the two refused attempts, so the question comes
  // again and uses up this answer.
  Prompts.Answers = {TAnswer::No};
  EXPECT_TRUE(child->parentWidget()->close());
  EXPECT_TRUE(Main->Children().isEmpty());
}

TEST_F(ShellTest, ClosePromptOfANamedFileSavesOnYes) {
  const QString file = WriteNative("named.gcs");
  Main->OpenFile(file);
  TMDIChild* child = Main->ActiveChild();
  child->Document().SetBit(5, 5, 1);
  Prompts.Answers = {TAnswer::Yes};
  EXPECT_TRUE(child->parentWidget()->close());
  // The question shows the bare file name, although the caption of an opened file holds its full
  // path.
  EXPECT_EQ(Prompts.Questions.last(), "Save changes to named.gcs?");
  TCharsetDocument back;
  back.LoadFromFile(file.toStdString());
  EXPECT_EQ(back.GetBit(5, 5), 1);
}

TEST_F(ShellTest, ShutDownStopsAtTheFirstCancel) {
  const QString file = WriteNative("first.gcs");
  Main->OpenFile(file);
  Main->ActiveChild()->Document().SetBit(7, 7, 1);
  New()->Document().SetBit(1, 1, 1);
  // The answers are taken in the order the windows are asked: Yes goes to first.gcs, Cancel to the
  // unnamed document.
  Prompts.Answers = {TAnswer::Yes, TAnswer::Cancel};
  EXPECT_FALSE(Main->close());
  EXPECT_EQ(Prompts.Questions.size(), 2);
  // The first window was saved and closed by its Yes; the second stays.
  ASSERT_EQ(Main->Children().size(), 1);
  // It got number 2 because the window of first.gcs was already open when it was made.
  EXPECT_EQ(Caption(Main->Children().first()), "Untitled 2");
  TCharsetDocument back;
  back.LoadFromFile(file.toStdString());
  EXPECT_EQ(back.GetBit(7, 7), 1);  // the first document stays saved
  EXPECT_TRUE(Main->isVisible());
}

TEST_F(ShellTest, OpenLoadsAndTakesTheFilesSettings) {
  // The file brings the multicolor setting, whereas the zoom comes from these defaults, hence the
  // 3 expected below.
  Main->DefaultAttributes().SetZoom(3);
  Prompts.OpenFileNames = {WriteNative("multi.gcs", true)};
  Main->Action("FileOpen")->trigger();
  TMDIChild* child = Main->ActiveChild();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(Caption(child), Path("multi.gcs"));
  EXPECT_TRUE(child->Multicolor());
  EXPECT_TRUE(Main->DefaultAttributes().Multicolor);  // the defaults follow the last document
  EXPECT_EQ(child->Zoom(), 3);
  // Applying the file's settings to the fresh window must not count as an edit, or closing it
  // would ask to save.
  EXPECT_FALSE(child->CharsetGrid()->Modified());
  EXPECT_EQ(Main->StatusText(3), "Multicolor");
}

TEST_F(ShellTest, OpenErrorsAreReportedAndLeaveNoWindow) {
  QFile text(Path("notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a character set");
  text.close();
  // Only notes.txt is created here, with text as its content; the other two names are not written
  // by the test. Each of the three attempts must add one error, and the window of a failed open
  // must not stay behind.
  for (const QString& name : {Path("notes.txt"), Path("game.prg"), Path("absent.gcs")}) {
    Prompts.OpenFileNames = {name};
    Main->Action("FileOpen")->trigger();
  }
  EXPECT_EQ(Prompts.Errors.size(), 3);
  EXPECT_TRUE(Main->Children().isEmpty());
}

TEST_F(ShellTest, CommandLineOpensOnlyExistingRegularFiles) {
  const QString file = WriteNative("cmd.gcs");
  // The first entry is the program's name. The folder and the missing file stand before the good
  // one, so skipping them must not end the processing of the rest.
  Main->ProcessCommandLine({"glyphorix", Dir.path(), Path("missing.gcs"), file});
  ASSERT_EQ(Main->Children().size(), 1);
  // The caption holds the path as ExpandLongPath returns it, so the expected text goes through the
  // same function instead of using the raw temporary path.
  EXPECT_EQ(Caption(Main->Children().first()),
            QString::fromStdString(ExpandLongPath(file.toStdString())));
  EXPECT_TRUE(Main->PendingFiles().isEmpty());
  EXPECT_TRUE(Prompts.Errors.isEmpty());
}

TEST_F(ShellTest, QuietOpenSwallowsErrors) {
  QFile text(Path("junk.c64"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("xx");
  text.close();
  // Not a native file: imported as C64 data; too short for any, so an empty set, and no word.
  Main->ProcessCommandLine({"glyphorix", Path("junk.c64")});
  ASSERT_EQ(Main->Children().size(), 1);
  EXPECT_EQ(Caption(Main->Children().first()), "Imported from " + Path("junk.c64"));
  EXPECT_EQ(Main->Children().first()->Document().PackCharset(), TCharsetBytes{});
  // File Open records its failures in Errors; files from the command line take the quiet way and
  // leave it empty.
  EXPECT_TRUE(Prompts.Errors.isEmpty());
}

TEST_F(ShellTest, DispatchKeyIsLowerCaseOnly) {
  // Tool 2 is neither the target of "q" nor of "f", so an ignored "Q" can be told from one that
  // was treated as "q".
  Main->EnsureToolForm().SelectTool(2);
  EXPECT_FALSE(Main->DispatchKey('Q'));
  EXPECT_EQ(Main->EnsureToolForm().CurrentTool(), 2);
  EXPECT_TRUE(Main->DispatchKey('q'));
  EXPECT_EQ(Main->EnsureToolForm().CurrentTool(), 0);
  EXPECT_TRUE(Main->DispatchKey('f'));
  EXPECT_EQ(Main->EnsureToolForm().CurrentTool(), 13);
  // Goes back to the tool that was current before the last change: "q" chose 0, "f" chose 13, so
  // "z" returns to 0.
  EXPECT_TRUE(Main->DispatchKey('z'));
  EXPECT_EQ(Main->EnsureToolForm().CurrentTool(), 0);
  EXPECT_TRUE(Main->DispatchKey('2'));
  // The keys count from one and the slots from zero, so "2" selects slot 1. A false result, as for
  // "5" below, means the key was not taken.
  EXPECT_EQ(Main->EnsureColorForm().SelectedSlot(), 1);
  EXPECT_FALSE(Main->DispatchKey('5'));
}

TEST_F(ShellTest, OptionsCancelRestoresTheValues) {
  Prompts.DialogHandler = [](QDialog* dialog) {
    auto* options = static_cast<TOptionsForm*>(dialog);
    options->show();  // activation takes the snapshot
    options->SetQuickPaste(true);
    options->SetClearColor(0);
    // click() toggles the box the way a user does, signals included, so the restore is also tested
    // against a change made through the control itself.
    options->chkDitherPaste->click();
    options->hide();
    // The handler plays the user and its return value is the dialog's result code; Rejected is
    // what makes the form put its values back.
    return int(QDialog::Rejected);
  };
  Main->Action("actionOptions")->trigger();
  EXPECT_FALSE(Main->EnsureOptionsForm().QuickPaste());
  EXPECT_EQ(Main->EnsureOptionsForm().ClearColor(), 1);
  EXPECT_FALSE(Main->EnsureOptionsForm().DitherOnPaste());
}

TEST_F(ShellTest, OptionsOkKeepsTheValuesAndNewDocumentsUseTheClearColor) {
  TMDIChild* before = New();
  Prompts.DialogHandler = [](QDialog* dialog) {
    dialog->show();
    static_cast<TOptionsForm*>(dialog)->SetClearColor(0);
    dialog->hide();
    return int(QDialog::Accepted);
  };
  Main->Action("actionOptions")->trigger();
  EXPECT_EQ(Main->EnsureOptionsForm().ClearColor(), 0);
  TMDIChild* after = New();
  EXPECT_EQ(after->Document().ColorRAM[100], 0);
  // The clear color is written into the color RAM when a document is made. Changing the option
  // later leaves open documents alone, so this one keeps 1.
  EXPECT_EQ(before->Document().ColorRAM[100], 1);
}

// Each global option is shown by its own control of the options dialog and comes back from it:
// one flag on at a time, so two options wired to each other's control show.
TEST_F(ShellTest, EachGlobalOptionGoesIntoTheOptionsDialogAndBack) {
  using G = TGlobalOptions;
  // Pointers to members let one loop body switch on a different flag in each pass.
  for (bool G::*flag : {&G::QuickPaste, &G::ImportBMPMulticolor, &G::ImportBMPDither,
                        &G::DitherOnPaste, &G::SnapPasteToCells}) {
    // Positional initialization: the order must match the fields of TGlobalOptions. Here 6 is the
    // clear color, 1 the wrap setting, and the five flags start as false.
    TGlobalOptions options{6, false, 1, false, false, false, false};
    options.*flag = true;
    Main->SetGlobalOptions(options);
    // Captures the options of this pass by reference, so the handler may run only during the pass;
    // the next one installs its own.
    Prompts.DialogHandler = [&](QDialog* dialog) {
      const auto* form = static_cast<TOptionsForm*>(dialog);
      EXPECT_EQ(form->ClearColor(), 6);
      EXPECT_EQ(form->QuickPaste(), options.QuickPaste);
      EXPECT_EQ(form->Wrap(), 1);
      EXPECT_EQ(form->ImportBMPMulticolor(), options.ImportBMPMulticolor);
      EXPECT_EQ(form->ImportBMPDither(), options.ImportBMPDither);
      EXPECT_EQ(form->DitherOnPaste(), options.DitherOnPaste);
      EXPECT_EQ(form->SnapPasteToCells(), options.SnapPasteToCells);
      return int(QDialog::Accepted);
    };
    Main->Action("actionOptions")->trigger();
    // Comparing the whole structure also catches a flag that was read back from another option's
    // control.
    EXPECT_EQ(Main->GlobalOptions(), options);
  }
}

TEST_F(ShellTest, DialogsAreMadeOnFirstUseAndShowTheMainWindowsValues) {
  EXPECT_FALSE(Main->AnyModalDialogMade());
  TGlobalOptions options;
  options.ClearColor = 20;  // no item of the list: the dialog would read 15
  // Out of range like the color above: 7 must come back as 2. The correction is checked before
  // this test asks for the options dialog, so it cannot depend on the dialog's controls.
  options.Wrap = 7;
  options.QuickPaste = true;
  Main->SetGlobalOptions(options);
  EXPECT_EQ(Main->GlobalOptions().ClearColor, 15);
  EXPECT_EQ(Main->GlobalOptions().Wrap, 2);
  EXPECT_EQ(New()->Document().ColorRAM[0], 15);

  TOptionsForm& form = Main->EnsureOptionsForm();
  EXPECT_TRUE(Main->AnyModalDialogMade());
  // Compares addresses, not values: a second request must return the same dialog, since a new one
  // would lose the state of the first.
  EXPECT_EQ(&form, &Main->EnsureOptionsForm());
  EXPECT_TRUE(form.QuickPaste());
  EXPECT_EQ(form.ClearColor(), 15);
  EXPECT_EQ(form.Wrap(), 2);
  EXPECT_EQ(&Main->EnsureOptionsForm(), &form);  // made once and kept
}

TEST_F(ShellTest, TipOfTheDayComesWithTheFirstPaintWithoutAnActivation) {
  // Without a window manager the main window is not activated until the user clicks into it;
  // the tip must not wait for that. This window is never shown, so nothing activates it.
  TMainForm main(&Prompts);
  // This window is built by the test and not by the fixture, so its forms have to be created by
  // hand before it receives events.
  main.CreateForms();
  QPaintEvent paint(QRect(0, 0, 1, 1));
  QApplication::sendEvent(&main, &paint);
  QApplication::sendEvent(&main, &paint);
  // Delivers what the paints may have posted, so that a tip queued to open after the painting is
  // counted too. Two paints must still give one dialog.
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(Prompts.DialogsRun.size(), 1);
  EXPECT_EQ(Prompts.DialogsRun.first(), static_cast<QDialog*>(&main.EnsureTipDialog()));
  QEvent activate(QEvent::WindowActivate);
  // The first activation arrives after the tip has been shown by the paint; both triggers share
  // one "already shown" state, so no second dialog may follow.
  QApplication::sendEvent(&main, &activate);
  EXPECT_EQ(Prompts.DialogsRun.size(), 1);
}

TEST_F(ShellTest, TipOfTheDayOnlyOnTheFirstActivationWhenItsFlagIsSet) {
  // Clears the mark that the tip has been shown, so the next activation counts as the first one.
  Main->SetTipsShown(false);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(Main.get(), &activate);
  QApplication::sendEvent(Main.get(), &activate);
  ASSERT_EQ(Prompts.DialogsRun.size(), 1);
  EXPECT_EQ(Prompts.DialogsRun.first(), static_cast<QDialog*>(&Main->EnsureTipDialog()));

  TMainForm quiet(&Prompts);
  quiet.CreateForms();
  quiet.SetShowTipsAtStartup(false);
  QApplication::sendEvent(&quiet, &activate);
  EXPECT_EQ(Prompts.DialogsRun.size(), 1);
  // The flag is set although no tip was run: it records that the first activation has been dealt
  // with, not that a dialog was seen.
  EXPECT_TRUE(quiet.TipsShown());
}

TEST_F(ShellTest, KeyboardShortcutsListEveryCommandsKeysAsTheMenusHaveThem) {
  // An open document is needed for its menus to be merged into the menu bar that is walked below.
  TMDIChild* child = New();
  ASSERT_NE(Main->Action("actionKeyboardShortcuts"), nullptr);
  Prompts.DialogHandler = [](QDialog*) { return int(QDialog::Accepted); };
  Main->Action("actionKeyboardShortcuts")->trigger();
  ASSERT_EQ(Prompts.DialogsRun.size(), 1);
  auto* form = qobject_cast<TShortcutsForm*>(Prompts.DialogsRun.first());
  ASSERT_NE(form, nullptr);
  QMap<QString, QString> listed;
  // Keyed by caption, so if two rows had the same command text, the later one would replace the
  // earlier.
  for (const TShortcutRow& row : form->Rows()) listed[row.Command] = row.Keys;
  // Every action with keys in the menu bar the user sees, the document's menus merged in.
  int withKeys = 0;
  // A std::function, because the lambda has to call itself by name to descend into submenus.
  std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
    for (QAction* a : actions) {
      if (a->menu()) walk(a->menu()->actions());
      if (a->shortcut().isEmpty()) continue;
      ++withKeys;
      // Brings the menu text into the form the list uses: "&Open..." would become "Open".
      QString caption = a->text().remove('&').trimmed();
      if (caption.endsWith("...")) caption.chop(3);
      // A failed ASSERT returns only from the current call of the lambda, so the outer levels of
      // the walk carry on.
      ASSERT_TRUE(listed.contains(caption)) << caption.toStdString();
      // Tests for containment because a row may list more than one key for its command.
      EXPECT_TRUE(listed[caption].contains(a->shortcut().toString(QKeySequence::NativeText)))
          << caption.toStdString();
    }
  };
  walk(Main->menuBar()->actions());
  EXPECT_GT(withKeys, 10);  // the walk did find the menus
  // These keys are checked against literal text, as the walk finds only shortcuts attached to menu
  // actions. The comparison is exact, including the case of the letter.
  const struct {
    const char* Command;
    const char* Keys;
  } singles[] = {{"Arrow", "q"}, {"Pen", "e"}, {"Line", "u"}, {"Push Brush", "f"},
                 {"The tool used before", "Z"}, {"Color source 1", "1"}};
  for (const auto& c : singles) EXPECT_EQ(listed.value(c.Command), c.Keys) << c.Command;
  // The letters are the ones the frame acts on.
  EXPECT_TRUE(Main->DispatchKey('u'));
  EXPECT_EQ(Main->EnsureToolForm().CurrentTool(), kToolLine);
  (void)child;
}

}  // namespace
