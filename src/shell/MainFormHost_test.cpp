// The main window and its floating windows: they are its tool windows, transient for it and not
// above everything; the commands' keys typed in any of them reach the active document (or the
// frame); the colors window's palette mark follows the document that is active.
#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QWindow>

#include "shell/ShellFixture_test.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/EffectsForm.h"
#include "shell/palettes/PreviewForm.h"
#include "shell/dialogs/ShortcutsForm.h"
#include "shell/palettes/ToolForm.h"
#include "shell/tools/ToolTable.h"

namespace {

class MainFormHostTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Main->EnsureFloatingWindows();
  }
  // A key as it comes to a control of a floating window that has the keyboard.
  static bool Type(QWidget* to, QKeyCombination key) {
    QKeyEvent event(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QApplication::sendEvent(to, &event);
    return event.isAccepted();
  }
  // A control of the window that does nothing with Ctrl and a letter itself: a button where it
  // has one, else the window.
  static QWidget* PlainControl(QWidget* window) {
    auto* button = window->findChild<QAbstractButton*>();
    return button ? static_cast<QWidget*>(button) : window;
  }
  void FlipFromTheEffectsWindow() {
    TEffectsForm& effects = Main->EnsureEffectsForm();
    effects.ActionListUpdate();
    effects.findChild<QPushButton*>("btnFlipHorizontal")->click();
  }
};

TEST_F(MainFormHostTest, FloatingWindowsAreToolWindowsOfTheMainWindowAlone) {
  QWidget* windows[] = {&Main->EnsureToolForm(), &Main->EnsureColorForm(),
                        &Main->EnsureEffectsForm(), &Main->EnsurePreviewForm()};
  for (QWidget* window : windows) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    EXPECT_EQ(window->parentWidget(), Main.get());  // its transient-for
    EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    window->show();
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), Main->windowHandle());
    EXPECT_FALSE(window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    window->hide();
  }
}

TEST_F(MainFormHostTest, CommandKeysReachTheActiveDocumentFromEveryFloatingWindow) {
  TMDIChild* child = New();
  ASSERT_NE(child, nullptr);
  child->Document().SetBit(0, 0, 1);  // in the focus cell, the working area of the effects
  child->ResetUndoMerge();
  QWidget* windows[] = {&Main->EnsureToolForm(), &Main->EnsureColorForm(),
                        &Main->EnsureEffectsForm(), &Main->EnsurePreviewForm()};
  for (QWidget* window : windows) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    QWidget* control = PlainControl(window);
    FlipFromTheEffectsWindow();
    ASSERT_EQ(child->Document().GetBit(7, 0), 1);
    EXPECT_TRUE(Type(control, Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(child->Document().GetBit(0, 0), 1);
    EXPECT_EQ(child->Document().GetBit(7, 0), 0);
    EXPECT_TRUE(Type(control, Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(child->Document().GetBit(7, 0), 1);
    Type(control, Qt::CTRL | Qt::Key_Y);  // nothing left to redo: a disabled command
    EXPECT_EQ(child->Document().GetBit(7, 0), 1);
    Type(control, Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(child->Document().GetBit(7, 0), 0);
    EXPECT_TRUE(Type(control, Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(child->CharsetGrid()->Selection(), QRect(0, 0, 32, 8));
    child->CharsetGrid()->FocusAtPoint(0, 0);  // the focus cell is the working area again
  }
  // The frame's own commands as well: a new document from the colors window.
  const qsizetype before = Main->Children().size();
  EXPECT_TRUE(Type(PlainControl(&Main->EnsureColorForm()), Qt::CTRL | Qt::Key_N));
  EXPECT_EQ(Main->Children().size(), before + 1);
}

TEST_F(MainFormHostTest, ATextFieldOfAFloatingWindowKeepsItsOwnEditingKeys) {
  TMDIChild* child = New();
  child->Document().SetBit(0, 0, 1);
  FlipFromTheEffectsWindow();
  auto* spin = Main->EnsureEffectsForm().findChild<QSpinBox*>("spinFreeRotate");
  ASSERT_NE(spin, nullptr);
  Type(spin, Qt::CTRL | Qt::Key_Z);
  EXPECT_EQ(child->Document().GetBit(7, 0), 1);  // still flipped
}

TEST_F(MainFormHostTest, PaletteMarkFollowsTheActiveDocument) {
  TColorForm& colors = Main->EnsureColorForm();
  TMDIChild* yellow = New();
  yellow->SetSlotColor(3, 7);
  TMDIChild* cyan = New();
  cyan->SetSlotColor(3, 3);
  auto activate = [this](TMDIChild* child) {
    Main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
  };
  activate(yellow);
  EXPECT_EQ(colors.Highlight(), 7);
  activate(cyan);
  EXPECT_EQ(colors.Highlight(), 3);
  // The $D021 source selected: the mark is that source's color of each document.
  yellow->SetSlotColor(0, 6);
  colors.SelectSlot(1);
  EXPECT_EQ(colors.Highlight(), cyan->GetSlotColor(0));
  activate(yellow);
  EXPECT_EQ(colors.Highlight(), 6);
}

// The keys of the tools are their rows' keys, and the shortcut list shows each row's name with it.
TEST_F(MainFormHostTest, EveryToolRowsKeyChoosesItsToolAndIsListed) {
  const QList<TShortcutRow> shortcuts = Main->ShortcutRows();
  for (const TToolRow& row : ToolTable()) {
    SCOPED_TRACE(row.Name);
    Main->EnsureToolForm().SelectTool(row.Id == kToolArrow ? kToolSelect : kToolArrow);
    EXPECT_TRUE(Main->DispatchKey(QChar(row.Key)));
    EXPECT_EQ(Main->EnsureToolForm().CurrentTool(), row.Id);
    const auto listed = std::find_if(shortcuts.begin(), shortcuts.end(),
                                     [&](const TShortcutRow& r) { return r.Command == row.Name; });
    ASSERT_NE(listed, shortcuts.end());
    EXPECT_EQ(listed->Keys, QString(QChar(row.Key)));
  }
}

}  // namespace
