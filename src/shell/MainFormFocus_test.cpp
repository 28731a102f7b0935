// Where the keyboard is after the things that move it: a document window becoming active, a menu
// or a modal dialog closing; and keys that reach the frame itself.
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "shell/ShellFixture_test.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/ToolForm.h"

namespace {

// Lets the queued focus and activation changes happen.
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Press(QWidget* target, int key, const QString& text,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
}

class FocusTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Main->activateWindow();
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), Main.get());
  }
  // Another top-level window takes the activation, as a dialog does while it is open.
  void ActivateElsewhere() {
    Other.show();
    Other.activateWindow();
    Settle();
  }
  QWidget Other;
};

}  // namespace

TEST_F(FocusTest, KeysTheFrameReceivesAreSingleKeyShortcuts) {
  // No document: the frame itself has the keys.
  Main->EnsureToolForm().SelectTool(0);
  Press(Main.get(), Qt::Key_E, "e");
  EXPECT_EQ(Main->EnsureToolForm().CurrentTool(), 2);
  Press(Main.get(), Qt::Key_2, "2");
  EXPECT_EQ(Main->EnsureColorForm().SelectedSlot(), 1);
  // A key the menu bar does not take goes on to the frame.
  New();
  Press(Main->menuBar(), Qt::Key_R, "r");
  EXPECT_EQ(Main->EnsureToolForm().CurrentTool(), 3);
  // Control characters are no shortcuts.
  Press(Main.get(), Qt::Key_Q, QString(QChar(0x11)), Qt::ControlModifier);
  EXPECT_EQ(Main->EnsureToolForm().CurrentTool(), 3);
}

TEST_F(FocusTest, ActivatedDocumentHasTheKeyboard) {
  TMDIChild* first = New();
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), first->CharsetGrid());
  TMDIChild* second = New();
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), second->CharsetGrid());
  Main->MdiArea()->setActiveSubWindow(Main->MdiArea()->subWindowList().first());
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), first->CharsetGrid());
}

TEST_F(FocusTest, DocumentMadeWhileTheFrameIsInactiveHasTheKeyboardOnReturn) {
  // As Open and Import make their window while the file dialog is still going away.
  New();
  Settle();
  ActivateElsewhere();
  TMDIChild* made = New();
  Settle();
  Main->activateWindow();
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), made->CharsetGrid());
}

TEST_F(FocusTest, ClosingADialogReturnsTheKeyboardToTheDocument) {
  TMDIChild* child = New();
  Settle();
  Main->menuBar()->setFocus();
  QDialog dialog(Main.get());
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  dialog.activateWindow();
  Settle();
  ActivateElsewhere();
  Other.hide();  // and then no window is active, as without a window manager
  Settle();
  dialog.hide();
  Settle();
  EXPECT_EQ(QApplication::activeWindow(), Main.get());
  EXPECT_EQ(QApplication::focusWidget(), child->CharsetGrid());
}

TEST_F(FocusTest, NestedDialogLeavesTheKeyboardWithTheOuterOne) {
  New();
  Settle();
  QDialog outer(Main.get());
  outer.setWindowModality(Qt::ApplicationModal);
  outer.show();
  QDialog inner(&outer);
  inner.setWindowModality(Qt::ApplicationModal);
  inner.show();
  inner.activateWindow();
  Settle();
  inner.hide();
  Settle();
  EXPECT_EQ(QApplication::activeModalWidget(), &outer);
  EXPECT_NE(QApplication::activeWindow(), Main.get());
  outer.hide();
}

TEST_F(FocusTest, MenuClosedWithEscapeLeavesTheKeyboardWithTheDocument) {
  TMDIChild* child = New();
  Settle();
  QMenuBar* bar = Main->menuBar();
  bar->setActiveAction(Main->FileMenu()->menuAction());
  Settle();
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_EQ(popup, Main->FileMenu());
  Press(popup, Qt::Key_Escape, {});
  Settle();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), child->CharsetGrid());
}
