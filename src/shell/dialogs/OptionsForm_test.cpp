// The options dialog's properties, its Cancel snapshot and the Dither on Paste flag; the text
// dialog's selected text; the tip of the day.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "shell/dialogs/CopyTextForm.h"
#include "shell/dialogs/OptionsForm.h"
#include "shell/dialogs/TipDialog.h"

namespace {

// Checks the values the constructor sets, before any caller has copied its own into the controls.
TEST(OptionsFormTest, StartsWithTheDocumentedDefaults) {
  TOptionsForm form;
  EXPECT_EQ(form.ClearColor(), 1);
  EXPECT_EQ(form.Wrap(), 0);
  EXPECT_FALSE(form.QuickPaste());
  EXPECT_TRUE(form.ImportBMPMulticolor());
  EXPECT_TRUE(form.ImportBMPDither());
  EXPECT_FALSE(form.DitherOnPaste());
  EXPECT_TRUE(form.SnapPasteToCells());
  EXPECT_EQ(form.cboColor->count(), 16);
}

TEST(OptionsFormTest, EveryBoxFitsInsideItsGroupWithRoomToSpare) {
  TOptionsForm form;
  form.show();
  // The layout places the widgets while the events are handled; the geometry read below depends on
  // that.
  QApplication::processEvents();
  EXPECT_GE(form.width(), 185);
  for (QGroupBox* group : form.findChildren<QGroupBox*>()) {
    EXPECT_TRUE(form.rect().contains(group->geometry())) << group->title().toStdString();
    // Two pixels are taken off each side, so a box that just touches the border fails. A child's
    // geometry is in its group's coordinates, as contentsRect is, and the two compare directly.
    const QRect inside = group->contentsRect().adjusted(2, 2, -2, -2);
    for (const QWidget* box : group->findChildren<QWidget*>()) {
      // Only check boxes and radio buttons are measured, since their captions are what a narrow
      // group would cut off; the combo boxes are skipped.
      const bool button =
          qobject_cast<const QCheckBox*>(box) || qobject_cast<const QRadioButton*>(box);
      if (!button) continue;
      // The text is read as a property because the pointer is a plain QWidget, which has no text()
      // of its own.
      const std::string name = box->property("text").toString().toStdString();
      EXPECT_TRUE(inside.contains(box->geometry())) << name;
      // Given its whole width, not squeezed against the group's border.
      EXPECT_GE(box->width(), box->sizeHint().width()) << name;
    }
  }
  form.hide();
}

TEST(OptionsFormTest, SettersBringValuesIntoRange) {
  TOptionsForm form;
  struct Case {
    int set, get;
  };
  for (const Case& c : {Case{7, 2}, Case{-1, 0}, Case{1, 1}}) {
    form.SetWrap(c.set);
    EXPECT_EQ(form.Wrap(), c.get) << c.set;
  }
  // The low 8 bits choose the item: 16 and above select nothing, which reads as 15.
  for (const Case& c : {Case{0, 0}, Case{15, 15}, Case{16, 15}, Case{256 + 3, 3}}) {
    // 256 + 3 is 259, whose low 8 bits are 3, so a large value can still select an item.
    form.SetClearColor(c.set);
    EXPECT_EQ(form.ClearColor(), c.get) << c.set;
  }
}

TEST(OptionsFormTest, CancelRestoresTheValuesFromActivation) {
  TOptionsForm form;
  form.show();  // activation: snapshot
  form.SetQuickPaste(true);
  form.SetClearColor(0);
  form.SetWrap(2);
  // Clicks stand beside the setters to show that changes by the user are undone as well as changes
  // by the program.
  form.chkImportBMPMulticolor->click();
  form.chkDitherPaste->click();
  form.chkSnapPaste->click();
  // Proves that the clicks took effect; otherwise the checks after the restore would pass without
  // anything having been restored.
  EXPECT_TRUE(form.DitherOnPaste());
  EXPECT_FALSE(form.SnapPasteToCells());
  form.btnCancel->click();
  // Cancel alone leaves the controls changed, so the test makes the call that the main window
  // makes after it.
  form.RestoreSnapshot();
  EXPECT_FALSE(form.QuickPaste());
  EXPECT_EQ(form.ClearColor(), 1);
  EXPECT_EQ(form.Wrap(), 0);
  EXPECT_TRUE(form.ImportBMPMulticolor());
  EXPECT_FALSE(form.DitherOnPaste());
  EXPECT_TRUE(form.SnapPasteToCells());
}

TEST(OptionsFormTest, OkKeepsTheNewValues) {
  TOptionsForm form;
  form.show();
  form.SetQuickPaste(true);
  form.btnOK->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(form.QuickPaste());
  form.SetDitherOnPaste(false);
}

TEST(CopyTextFormTest, ReopeningShowsTheLastTextSelected) {
  TCopyTextForm form;
  EXPECT_EQ(form.windowTitle(), "Enter Text to Copy");
  form.SetTextToClipboard("HELLO");
  form.show();
  EXPECT_EQ(form.editCopyText->selectedText(), "HELLO");
  // The second showing gets no new text: the old one must still be there and be selected again.
  form.hide();
  form.show();
  EXPECT_EQ(form.TextToClipboard(), "HELLO");
  EXPECT_EQ(form.editCopyText->selectedText(), "HELLO");
}

TEST(TipDialogTest, ThirteenTipsAndNextTipAlwaysChanges) {
  // An ASSERT, because the next check reads element 12 and must not run on a shorter list.
  ASSERT_EQ(GlyphorixTips().size(), 13);
  EXPECT_EQ(GlyphorixTips()[12],
            "Keys QWERTYUIOPASDF are shortcuts for selecting a tool while a character set window "
            "is focused.  Z selects the last tool used.");
  TTipDialog dialog;
  EXPECT_EQ(dialog.btnNextTip->text(), "&Next Tip");
  // Whatever the generator says, Next Tip never shows the tip that is shown now.
  for (int draw = 0; draw < 12; ++draw) {
    // A generator fixed at 0 during Prepare keeps the start of a pass independent of the draw used
    // in the pass before.
    dialog.Random = [](int) { return 0; };
    dialog.Prepare();
    // The remainder keeps the answer within 0 to n - 1 for whatever range the dialog asks for.
    dialog.Random = [draw](int n) { return draw % n; };
    const int before = dialog.CurrentTip();
    dialog.NextTip();
    EXPECT_NE(dialog.CurrentTip(), before);
    EXPECT_GE(dialog.CurrentTip(), 0);
    EXPECT_LT(dialog.CurrentTip(), 13);
  }
}

TEST(TipDialogTest, CentredOnTheScreenNotOverItsParent) {
  QWidget parent;
  // A small parent near the corner has its middle at about 109, 94, far from the middle of the
  // screen, so centering on the wrong one shows up.
  parent.setGeometry(10, 20, 200, 150);
  parent.show();
  TTipDialog dialog(&parent);
  dialog.Prepare();
  // Shown twice, since the position must also be right when a hidden dialog opens again.
  for (int showing = 0; showing < 2; ++showing) {
    dialog.show();
    const QPoint screen = dialog.screen()->availableGeometry().center();
    const QPoint middle = dialog.frameGeometry().center();
    // Allows one pixel of rounding in each direction, as a middle can fall between two pixels.
    EXPECT_LE((middle - screen).manhattanLength(), 2)
        << "middle " << middle.x() << "," << middle.y() << " screen " << screen.x() << ","
        << screen.y();
    dialog.hide();
  }
}

TEST(TipDialogTest, TheBoxBecomesTheFlagWhenTheDialogCloses) {
  TTipDialog dialog;
  dialog.Prepare();
  EXPECT_TRUE(dialog.chkShowTips->isChecked());
  dialog.chkShowTips->setChecked(false);
  // accept and reject both end in done, so calling it directly covers each way of closing by
  // button; the flag is checked only after that.
  dialog.done(QDialog::Accepted);
  EXPECT_FALSE(dialog.ShowAtStartup);
}

}  // namespace
