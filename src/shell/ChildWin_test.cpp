// The document window: zoom and grid lines, view settings and the defaults they feed, the
// keyboard, the focus text, the undo commands and what marks a document modified.
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>

#include "shell/ShellFixture_test.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/PastePlacement.h"

namespace {

// Delivers one key press straight to the grid widget and returns once it has been handled, so a
// test can check the result on the next line. Keyboard focus plays no part in it. No release
// follows, and `text` has to be given when the handler looks at the typed character rather than at
// the key code.
void Key(TMDIChild* child, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
         const QString& text = {}) {
  // The event can live on the stack because sendEvent() handles it before returning and takes no
  // ownership; postEvent() would need one from the heap.
  QKeyEvent event(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(child->CharsetGrid(), &event);
}

// Checks both ends of the range, 1 and 16, by two routes: the enabled state of the menu commands
// and the mouse wheel. The wheel does not pass through the actions, so a disabled Zoom In does not
// stop it and the limit has to hold there separately.
TEST_F(ShellTest, ZoomStopsAtItsLimits) {
  TMDIChild* child = New();
  child->SetZoom(16);
  // Enabled and checked states are recomputed here, not when the zoom changes, so this call has to
  // come before they are read.
  child->ActionListUpdate();
  EXPECT_FALSE(child->Action("actionZoomIn")->isEnabled());
  EXPECT_TRUE(child->Action("actionZoomOut")->isEnabled());
  EXPECT_TRUE(child->ZoomItem(16)->isChecked());
  emit child->CharsetGrid()->OnMouseWheel(child->CharsetGrid(), 120, Qt::NoModifier, 0, 0);
  EXPECT_EQ(child->Zoom(), 16);

  child->ZoomItem(1)->trigger();
  child->ActionListUpdate();
  EXPECT_EQ(child->CharsetGrid()->Zoom(), 1);
  EXPECT_FALSE(child->Action("actionZoomOut")->isEnabled());
  emit child->CharsetGrid()->OnMouseWheel(child->CharsetGrid(), -120, Qt::NoModifier, 0, 0);
  EXPECT_EQ(child->Zoom(), 1);
  // Away from the limit one notch is one step, 1 to 2, and the menu command continues from there
  // to 3.
  emit child->CharsetGrid()->OnMouseWheel(child->CharsetGrid(), 120, Qt::NoModifier, 0, 0);
  EXPECT_EQ(child->Zoom(), 2);
  child->Action("actionZoomIn")->trigger();
  EXPECT_EQ(child->Zoom(), 3);
  // The zoom last chosen is also kept as a default for the next document, although it does not
  // mark this one modified.
  EXPECT_EQ(Main->DefaultAttributes().Zoom, 3);
}

// Wheel deltas follow Qt's convention of 120 per notch, negative when scrolling down. Shift turns
// notches into cells, Shift with Ctrl scrolls sideways, and partial notches are collected until
// they make a whole one.
TEST_F(ShellTest, ShiftWheelScrollsByCellsAndThePlainWheelStillZooms) {
  TMDIChild* child = New();
  // At zoom 16 the 256 by 64 pixel picture is 4096 by 1024, which leaves room to scroll in both
  // directions.
  child->SetZoom(16);
  TC64CharsetGrid* grid = child->CharsetGrid();
  auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
    emit grid->OnMouseWheel(grid, delta, modifiers, 0, 0);
  };
  // The rows build on each other and cannot be reordered: the first row goes 0, 1, 3, 2, then the
  // column goes to 1, and the last two turns of -60 add up to one notch that moves the row from 2
  // to 3.
  const struct {
    int Delta;
    Qt::KeyboardModifiers Modifiers;
    QPoint FirstCell;  // column, row after the turn
  } turns[] = {
      {-120, Qt::ShiftModifier, {0, 1}},                        // down a row
      {-240, Qt::ShiftModifier, {0, 3}},                        // two notches at once
      {120, Qt::ShiftModifier, {0, 2}},                         // back up
      {-120, Qt::ShiftModifier | Qt::ControlModifier, {1, 2}},  // a column right
      {-60, Qt::ShiftModifier, {1, 2}},                         // half a notch: nothing yet
      {-60, Qt::ShiftModifier, {1, 3}},                         // the other half
  };
  // The zoom is checked after each turn as well, since a Shift turn that also zoomed would still
  // pass the cell check in some rows.
  for (const auto& t : turns) {
    wheel(t.Delta, t.Modifiers);
    EXPECT_EQ(QPoint(grid->FirstColumn(), grid->FirstRow()), t.FirstCell) << t.Delta;
    EXPECT_EQ(child->Zoom(), 16);
  }
  // The two halves above were used up as one notch, so no remainder is added to this turn. The
  // step from 16 is to 12, whereas the small zooms 1, 2 and 3 are one apart.
  wheel(-120, Qt::ControlModifier);  // without Shift the wheel zooms, as before
  EXPECT_EQ(child->Zoom(), 12);  // one zoom step down
}

// Guards the order of the key list as well as its contents: QAction::shortcut() returns the first
// entry, so an extra key put in front would replace the one the menu displays.
TEST_F(ShellTest, SecondShortcutsSitBesideTheMenusOwn) {
  TMDIChild* child = New();
  const struct {
    const char* Command;
    QKeySequence Own;
    QList<QKeySequence> More;
  } commands[] = {
      {"actionRedo", QKeySequence("Shift+Ctrl+Z"), {QKeySequence("Ctrl+Y")}},
      {"actionZoomIn",
       QKeySequence(Qt::CTRL | Qt::Key_Period),
       {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
      {"actionZoomOut",
       QKeySequence(Qt::CTRL | Qt::Key_Comma),
       {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
      {"actionDelete", QKeySequence("Ctrl+Del"), {QKeySequence(Qt::Key_Delete)}},
  };
  for (const auto& c : commands) {
    QAction* action = child->Action(c.Command);
    ASSERT_NE(action, nullptr) << c.Command;
    // The menu shows the first one, which stays the program's own.
    EXPECT_EQ(action->shortcut(), c.Own) << c.Command;
    // Compares the whole list, so a missing, surplus or reordered key fails here even when the
    // first one is right.
    EXPECT_EQ(action->shortcuts(), QList{c.Own} + c.More) << c.Command;
    // The tool tip is built with the platform's native key names, so the expected text has to be
    // made in the same format.
    for (const QKeySequence& key : c.More)
      EXPECT_TRUE(action->toolTip().contains(key.toString(QKeySequence::NativeText))) << c.Command;
    // Only while a document window has the focus: plain Delete must not reach a text field
    // elsewhere.
    EXPECT_EQ(action->shortcutContext(), Qt::WidgetWithChildrenShortcut) << c.Command;
  }
}

TEST_F(ShellTest, GridLinesFollowTheZoom) {
  TMDIChild* child = New();
  TC64CharsetGrid* grid = child->CharsetGrid();
  // Zooms 5 and 6 lie on either side of the point where minor lines appear: at 5 the widths are 0
  // minor and 1 major, at 6 they are 1 and 2.
  child->SetZoom(5);
  EXPECT_EQ(grid->GridStyle(), gsNone);
  child->Action("actionGrid")->trigger();
  EXPECT_EQ(grid->GridStyle(), gsMajorMinor);
  EXPECT_EQ(grid->GridLineWidth(), 0);
  EXPECT_EQ(grid->MajorGridLineWidth(), 1);
  // The grid is already on here, so a change of zoom has to recompute the line widths by itself,
  // without the grid command being run again.
  child->SetZoom(6);
  EXPECT_EQ(grid->GridLineWidth(), 1);
  EXPECT_EQ(grid->MajorGridLineWidth(), 2);
  // Off and on again: the zoom stays and its line widths come back.
  child->Action("actionGrid")->trigger();
  EXPECT_EQ(grid->GridStyle(), gsNone);
  child->Action("actionGrid")->trigger();
  EXPECT_EQ(grid->Zoom(), 6);
  EXPECT_EQ(grid->GridLineWidth(), 1);
  EXPECT_EQ(grid->MajorGridLineWidth(), 2);
}

TEST_F(ShellTest, FocusTextNamesTheCharacter) {
  TMDIChild* child = New();
  struct Case {
    int col, row;
    const char* text;
  };
  // The number is row * 32 + column: column 1 of row 2 gives 65, column 8 of row 6 gives 200. The
  // brackets hold the character that the number stands for.
  for (const Case& c : {Case{0, 0, "0 [@]"}, Case{1, 0, "1 [a]"}, Case{27, 0, "27 [{]"},
                        Case{1, 2, "65 [A]"}, Case{8, 6, "200 [ ]"}}) {
    child->CharsetGrid()->SetCharFocus(c.col, c.row);
    EXPECT_EQ(child->FocusText(), c.text);
  }
  // The status bar follows the last focus set in the loop without any explicit refresh.
  EXPECT_EQ(Main->StatusText(1), "200 [ ]");
  // A selection covers several characters, so there is no single one to name and both texts become
  // empty.
  child->CharsetGrid()->SetSelection(0, 0, 1, 1);
  EXPECT_EQ(child->FocusText(), "");
  EXPECT_EQ(Main->StatusText(1), "");
}

TEST_F(ShellTest, KeysMoveTheFocusAndExtendTheSelection) {
  TMDIChild* child = New();
  TC64CharsetGrid* grid = child->CharsetGrid();
  // The display is 32 columns by 8 rows, so End goes to the very last cell (31, 7), not to the end
  // of the current row.
  Key(child, Qt::Key_End);
  EXPECT_EQ(grid->Focus(), QPoint(31, 7));
  Key(child, Qt::Key_Home, Qt::ShiftModifier);  // with Shift, Home does nothing
  EXPECT_EQ(grid->Focus(), QPoint(31, 7));
  Key(child, Qt::Key_Home);
  EXPECT_EQ(grid->Focus(), QPoint(0, 0));
  Key(child, Qt::Key_Right);
  Key(child, Qt::Key_Down);
  EXPECT_EQ(grid->Focus(), QPoint(1, 1));
  Key(child, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_TRUE(grid->SelectionActive());
  // QRect built from two points includes both corners: this is the two cells (1, 1) and (2, 1),
  // with the anchor at the left.
  EXPECT_EQ(grid->Selection(), QRect(QPoint(1, 1), QPoint(2, 1)));
  // An arrow without modifiers ends the selection and steps from its anchor.
  Key(child, Qt::Key_Right);
  EXPECT_FALSE(grid->SelectionActive());
  EXPECT_EQ(grid->Focus(), QPoint(2, 1));
  // The wrap mode of the options applies to the arrow keys.
  grid->SetCharFocus(31, 3);
  // With the default wrap mode, Right at the end of row 3 continues at the start of row 4; with
  // Wrap set to 1 below, it returns to the start of row 3.
  Key(child, Qt::Key_Right);
  EXPECT_EQ(grid->Focus(), QPoint(0, 4));
  // The options are changed on a copy and handed back as a whole, and the window that is already
  // open has to follow the new mode.
  TGlobalOptions options = Main->GlobalOptions();
  options.Wrap = 1;
  Main->SetGlobalOptions(options);
  grid->SetCharFocus(31, 3);
  Key(child, Qt::Key_Right);
  EXPECT_EQ(grid->Focus(), QPoint(0, 3));
  // Characters reach the single-key shortcuts.
  Key(child, Qt::Key_W, Qt::NoModifier, "w");
  // The press carries the text "w" as well as the key code, and its effect shows in the tool form:
  // tool 1 becomes the current one.
  EXPECT_EQ(Main->EnsureToolForm().CurrentTool(), 1);
}

TEST_F(ShellTest, UndoAndRedoCaptionsFollowTheBuffer) {
  TMDIChild* child = New();
  child->ActionListUpdate();
  EXPECT_EQ(child->Action("actionUndo")->text(), "&Undo ");
  EXPECT_FALSE(child->Action("actionUndo")->isEnabled());
  // RecordUndo() comes before the change because the step keeps the state to return to; called
  // after SetBit(), undo would bring back the set bit.
  child->RecordUndo(uaPen);
  child->Document().SetBit(0, 0, 1);
  child->ActionListUpdate();
  EXPECT_EQ(child->Action("actionUndo")->text(), "&Undo Pen");
  EXPECT_TRUE(child->Action("actionUndo")->isEnabled());
  child->Action("actionUndo")->trigger();
  // The captions, and whether Redo is enabled, change only with this update. QAction::trigger()
  // does nothing on a disabled action, so the redo below depends on it too.
  child->ActionListUpdate();
  EXPECT_EQ(child->Document().GetBit(0, 0), 0);
  EXPECT_EQ(child->Action("actionUndo")->text(), "&Undo ");
  EXPECT_EQ(child->Action("actionRedo")->text(), "&Redo Pen");
  // Nothing happens while a mouse button is held (the Arrow's press changes nothing itself).
  TC64CharsetGrid* grid = child->CharsetGrid();
  emit grid->OnMouseDown(grid, Qt::LeftButton, Qt::NoModifier, 5, 5);
  ASSERT_TRUE(child->IsMouseDown());
  child->Action("actionRedo")->trigger();
  EXPECT_EQ(child->Document().GetBit(0, 0), 0);
  emit grid->OnMouseUp(grid, Qt::LeftButton, Qt::NoModifier, 5, 5);
  child->Action("actionRedo")->trigger();
  EXPECT_EQ(child->Document().GetBit(0, 0), 1);
}

// One Undo does one thing: with a paste placement pending, the first only drops the placement and
// leaves bit (4, 4) set; the second takes back the recorded step.
TEST_F(ShellTest, UndoFirstCancelsAPendingOperation) {
  TMDIChild* child = New();
  child->RecordUndo(uaInvert);
  child->Document().SetBit(4, 4, 1);
  // The pending state is set up by hand, tool and grid flag together, in place of a real paste.
  // Both have to be gone after the first Undo.
  child->PastePlacement().Started(0, true);
  child->CharsetGrid()->PlacementActive = true;
  child->Action("actionUndo")->trigger();
  EXPECT_EQ(child->PendingTool(), nullptr);
  EXPECT_FALSE(child->CharsetGrid()->PlacementActive);
  EXPECT_EQ(child->Document().GetBit(4, 4), 1);
  child->Action("actionUndo")->trigger();
  EXPECT_EQ(child->Document().GetBit(4, 4), 0);
}

TEST_F(ShellTest, SelectAllSelectsTheWholeDisplayAndDeleteClearsItAsOneStep) {
  TMDIChild* child = New();
  // Bits in opposite corners of the 256 by 64 pixels show that the clearing reaches from the first
  // character to the last.
  child->Document().SetBit(0, 0, 1);
  child->Document().SetBit(255, 63, 1);
  child->Action("actionSelectAll")->trigger();
  EXPECT_EQ(child->CharsetGrid()->Selection(), QRect(QPoint(0, 0), QPoint(31, 7)));
  child->Action("actionDelete")->trigger();
  EXPECT_EQ(child->Document().GetBit(0, 0), 0);
  EXPECT_EQ(child->Document().GetBit(255, 63), 0);
  child->ActionListUpdate();
  EXPECT_EQ(child->Action("actionUndo")->text(), "&Undo Clear");
  child->Action("actionUndo")->trigger();
  EXPECT_EQ(child->Document().GetBit(255, 63), 1);
}

TEST_F(ShellTest, DeleteWithoutSelectionClearsTheFocusBlock) {
  TMDIChild* child = New();
  // Characters are 8 pixels wide, so x = 8 is the first column of character 1 and x = 16 that of
  // character 2. The second bit shows that the neighbour is left alone.
  child->Document().SetBit(8, 0, 1);   // character 1
  child->Document().SetBit(16, 0, 1);  // character 2
  child->CharsetGrid()->SetCharFocus(1, 0);
  child->Action("actionDelete")->trigger();
  EXPECT_EQ(child->Document().GetBit(8, 0), 0);
  EXPECT_EQ(child->Document().GetBit(16, 0), 1);
}

TEST_F(ShellTest, SettingsBecomeTheDefaultsOfTheNextDocument) {
  TMDIChild* first = New();
  first->Action("actionMulticolor")->trigger();
  first->ViewModeItem(csvm2x2)->trigger();
  first->Action("actionLineBasedColor")->trigger();
  // The color is set through the main form, which passes it to the active document window, here
  // still the first one.
  Main->SetSlotColor(0, 6);
  TMDIChild* second = New();
  EXPECT_TRUE(second->Multicolor());
  EXPECT_EQ(second->ViewMode(), csvm2x2);
  EXPECT_TRUE(second->LineBasedColor());
  EXPECT_EQ(second->GetSlotColor(0), 6);
  EXPECT_EQ(second->CharsetGrid()->GlobalBackgroundColor(), 6);
  EXPECT_FALSE(second->CharsetGrid()->Modified());  // applied defaults are no change of the user's
  EXPECT_EQ(Main->StatusText(6), "2 x 2");
  EXPECT_EQ(Main->StatusText(4), "Line Based Color");
}

TEST_F(ShellTest, UserChangesToStoredSettingsMarkTheDocumentModified) {
  struct Case {
    const char* what;
    std::function<void(TMDIChild*)> change;
    bool marks;
  };
  // Each change also feeds the defaults of the next window, so a case can start from what an
  // earlier one left. The "same" cases therefore read the current value from the window instead of
  // naming a constant.
  const std::vector<Case> cases = {
      {"multicolor", [](TMDIChild* c) { c->Action("actionMulticolor")->trigger(); }, true},
      {"line based color", [](TMDIChild* c) { c->Action("actionLineBasedColor")->trigger(); },
       true},
      {"view mode", [](TMDIChild* c) { c->ViewModeItem(csvm1x2)->trigger(); }, true},
      {"same view mode", [](TMDIChild* c) { c->ViewModeItem(c->ViewMode())->trigger(); }, false},
      {"slot color", [this](TMDIChild*) { Main->SetSlotColor(1, 9); }, true},
      {"same slot color", [this](TMDIChild* c) { Main->SetSlotColor(1, c->GetSlotColor(1)); },
       false},
      {"remap", [](TMDIChild* c) { c->RemapItem(csvm2x1)->trigger(); }, true},
      {"zoom", [](TMDIChild* c) { c->Action("actionZoomIn")->trigger(); }, false},
      {"grid", [](TMDIChild* c) { c->Action("actionGrid")->trigger(); }, false},
  };
  for (const Case& c : cases) {
    TMDIChild* child = New();
    c.change(child);
    EXPECT_EQ(child->CharsetGrid()->Modified(), c.marks) << c.what;
    // A modified document asks before it closes, so the mark is removed first to let the window go
    // without a question.
    child->Document().ClearModified();
    child->parentWidget()->close();
  }
}

// The C64 color RAM rule as the Charset menu offers it: after Multicolor, only in multicolor, a
// change of the document's that undo and redo bring back, shown in the status bar; a file that
// has it shows it.
TEST_F(ShellTest, C64ColorRuleIsACheckItemAfterMulticolorAndAnUndoStep) {
  TMDIChild* child = New();
  QAction* rule = child->Action("actionC64ColorRule");
  ASSERT_NE(rule, nullptr);
  const QList<QAction*> items = child->MergedMenus()[2]->actions();  // Edit, View, Charset
  const qsizetype multicolor = items.indexOf(child->Action("actionMulticolor"));
  // Both positions are asserted, not just expected, because the next line indexes the list with
  // them.
  ASSERT_GE(multicolor, 0);
  ASSERT_LT(multicolor + 1, items.size());
  EXPECT_EQ(items[multicolor + 1], rule);
  EXPECT_TRUE(child->MergedMenus()[1]->actions().contains(rule));  // and under View
  EXPECT_EQ(rule->text(), "C64 Color RAM Rule");
  EXPECT_EQ(rule->statusTip(),
            "Show each cell as the C64 does: color RAM 0-7 hi-res, 8-15 multicolor");
  EXPECT_TRUE(rule->isCheckable());
  Main->UpdateCommands();
  EXPECT_FALSE(rule->isEnabled());  // hi-res: every cell is hi-res anyway

  child->Action("actionMulticolor")->trigger();
  // Switching to multicolor has marked the document. Clearing that here makes the rule the only
  // cause of the mark checked below, and makes this the state in which undo finds the document
  // unmodified again.
  child->Document().ClearModified();
  Main->UpdateCommands();
  ASSERT_TRUE(rule->isEnabled());
  EXPECT_FALSE(rule->isChecked());
  rule->trigger();
  Main->UpdateCommands();
  EXPECT_TRUE(child->Document().C64ColorRule);
  EXPECT_TRUE(child->Document().Modified());
  EXPECT_TRUE(rule->isChecked());
  EXPECT_FALSE(child->CharsetGrid()->Renderer().Multicolor());  // both kinds in one picture
  EXPECT_EQ(Main->StatusText(3), "C64 Multicolor");
  // The panel keeps its width, so its text must fit in it whole.
  EXPECT_LE(Main->StatusPanel(3)->sizeHint().width(), Main->StatusPanel(3)->width());
  EXPECT_EQ(child->Action("actionUndo")->text(), "&Undo C64 Color RAM Rule");
  EXPECT_TRUE(Main->DefaultAttributes().C64ColorRule);

  child->Action("actionUndo")->trigger();
  Main->UpdateCommands();
  EXPECT_FALSE(child->Document().C64ColorRule);
  // Undo returns to the point where the mark was cleared, so the document counts as unmodified
  // again instead of as changed twice.
  EXPECT_FALSE(child->Document().Modified());
  EXPECT_FALSE(rule->isChecked());
  EXPECT_TRUE(child->CharsetGrid()->Renderer().Multicolor());
  EXPECT_EQ(Main->StatusText(3), "Multicolor");
  child->Action("actionRedo")->trigger();
  Main->UpdateCommands();
  EXPECT_TRUE(child->Document().C64ColorRule);
  EXPECT_TRUE(rule->isChecked());
  EXPECT_EQ(Main->StatusText(3), "C64 Multicolor");
  // Two toggles are two steps: one undo goes back to the state between them.
  rule->trigger();
  EXPECT_FALSE(child->Document().C64ColorRule);
  rule->trigger();
  EXPECT_TRUE(child->Document().C64ColorRule);
  child->Action("actionUndo")->trigger();
  EXPECT_FALSE(child->Document().C64ColorRule);
  Main->UpdateCommands();  // Redo is enabled at the next walk of the commands
  child->Action("actionRedo")->trigger();
  EXPECT_TRUE(child->Document().C64ColorRule);

  child->Action("actionMulticolor")->trigger();  // hi-res: the rule shows nothing
  Main->UpdateCommands();
  EXPECT_EQ(Main->StatusText(3), "");
  EXPECT_FALSE(rule->isEnabled());

  // The file is written from a bare document, without a window, so what the opened window shows
  // has to come from loading.
  TCharsetDocument saved;
  saved.Multicolor = true;
  saved.C64ColorRule = true;
  saved.SaveToFile(Path("rule.gcs").toStdString());
  // The toggles above left the rule on in the defaults. With the default off, a window that shows
  // the rule can only have it from the file.
  Main->DefaultAttributes().SetC64ColorRule(false);
  Main->OpenFile(Path("rule.gcs"));
  TMDIChild* opened = Main->ActiveChild();
  ASSERT_NE(opened, child);
  Main->UpdateCommands();
  EXPECT_TRUE(opened->C64ColorRule());
  EXPECT_TRUE(opened->Action("actionC64ColorRule")->isChecked());
  EXPECT_FALSE(opened->CharsetGrid()->Renderer().Multicolor());
  EXPECT_EQ(Main->StatusText(3), "C64 Multicolor");
  EXPECT_FALSE(opened->Document().Modified());
}

TEST_F(ShellTest, ChangedMulticolorIsAskedAboutOnClose) {
  Main->OpenFile(WriteNative("plain.gcs"));
  TMDIChild* child = Main->ActiveChild();
  EXPECT_FALSE(child->CharsetGrid()->Modified());
  child->Action("actionMulticolor")->trigger();
  EXPECT_EQ(Main->StatusText(2), "Modified");
  // The answer has to be queued before close(), which asks at once. Cancel keeps the window open,
  // and close() reports that by returning false.
  Prompts.Answers = {TAnswer::Cancel};
  EXPECT_FALSE(child->parentWidget()->close());
  EXPECT_EQ(Prompts.Questions.size(), 1);
}

TEST_F(ShellTest, RemapRecordsOneStepAndSwitchesTheMode) {
  TMDIChild* child = New();
  child->Document().SetBit(8, 0, 1);  // character 1
  child->ActionListUpdate();
  // The entry for the mode already in use is disabled, as remapping to it would change nothing:
  // 1x1 at first, 2x2 after the command.
  EXPECT_FALSE(child->RemapItem(csvm1x1)->isEnabled());
  child->RemapItem(csvm2x2)->trigger();
  child->ActionListUpdate();
  EXPECT_EQ(child->ViewMode(), csvm2x2);
  // Remapping moves the character data along with the mode, so the bit is found at the same
  // display position, although the characters are now arranged differently.
  EXPECT_EQ(child->Document().GetBit(8, 0), 1);  // the display looks the same
  EXPECT_EQ(child->Action("actionUndo")->text(), "&Undo Remap to 2x2");
  EXPECT_FALSE(child->RemapItem(csvm2x2)->isEnabled());
}

TEST_F(ShellTest, DocumentWindowLayout) {
  TMDIChild* child = New();
  // The size belongs to the surrounding MDI window, which is the parent of the child, so its frame
  // and title bar are included.
  EXPECT_EQ(child->parentWidget()->size(), QSize(392, 247));
  EXPECT_FALSE(child->CharsetGrid()->ScrollerH()->focusPolicy() & Qt::TabFocus);
  // 32 columns of 8 pixels at zoom 4 make 1024 pixels, against a window 392 wide.
  child->SetZoom(4);
  // Layout work that Qt has posted runs here; before that the scroll bar could still show its old
  // state.
  QApplication::processEvents();
  // At zoom 4 the picture is wider than the window, so the horizontal bar appears.
  EXPECT_TRUE(child->CharsetGrid()->ScrollerH()->isVisible());
  // The bar counts in character columns, not pixels, so a value of 3 puts column 3 at the left
  // edge.
  child->CharsetGrid()->ScrollerH()->setValue(3);
  EXPECT_EQ(child->CharsetGrid()->FirstColumn(), 3);
}

}  // namespace
