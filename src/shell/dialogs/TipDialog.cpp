/*
 * Shows one tip at a time from a fixed list and lets the user step to another at random. Prepare()
 * loads the check box from ShowAtStartup and picks the first tip, NextTip() picks a different one,
 * and done() carries the box back into the flag. Both picks go through the replaceable Random
 * function and end in ShowTip(), which keeps the current index and the label in step.
 */
#include "shell/dialogs/TipDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QStringList& GlyphorixTips() {
  static const QStringList tips = {
      "You can \"simulate\" a raster interrupt using the Line-Based Color option and the Color "
      "Replacer tool.",
      "The \"Override Color RAM\" option, if selected, allows the Color RAM to be changed as your "
      "draw.",
      "Use the cursor keys to change the character focus.",
      "All effects in the Effects Window affect the currently selected area.",
      "You can place a text message (in the active character set) into the clipboard using "
      "\"Copy Text to Clipboard\".",
      "Select \"Background\" for Paint Operation Priority to draw \"behind\" an image.",
      "\"Quick Paste\" (in Tools->Options) allows you to paste without having to place the target "
      "rectangle.",
      "There is an Undo buffer of 32 levels for each character set you have open.",
      "You can rip a character set from a CCS64 freeze file by using File Import and setting the "
      "appropriate offset.",
      "You can create an executable \"tester\" by selecting File->Export Simple Viewer.",
      "You can select an area by using SHIFT + the cursor keys.",
      "Keys 1-4 are shortcuts for selecting a color while a character set window is focused.",
      "Keys QWERTYUIOPASDF are shortcuts for selecting a tool while a character set window is "
      "focused.  Z selects the last tool used.",
  };
  return tips;
}

TTipDialog::TTipDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Tip of the day");
  setModal(true);
  // The upper bound is exclusive, so for a list of n tips each result is a valid index.
  Random = [](int n) { return int(QRandomGenerator::global()->bounded(n)); };

  auto* panel = new QFrame(this);
  panel->setAutoFillBackground(true);
  panel->setBackgroundRole(QPalette::ToolTipBase);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* picture = new QLabel(panel);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  picture->setAlignment(Qt::AlignTop);
  auto* heading = new QLabel("<b>Did you know...</b>", panel);
  heading->setForegroundRole(QPalette::ToolTipText);
  lblTip = new QLabel(panel);
  lblTip->setWordWrap(true);
  lblTip->setForegroundRole(QPalette::ToolTipText);
  // Keeps the label from guessing at markup: the tips are shown exactly as written, including the
  // "->" in the menu paths.
  lblTip->setTextFormat(Qt::PlainText);
  lblTip->setMinimumSize(280, 80);
  lblTip->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  auto* text = new QVBoxLayout;
  text->addWidget(heading);
  text->addWidget(lblTip, 1);
  auto* panelLayout = new QHBoxLayout(panel);
  panelLayout->addWidget(picture);
  panelLayout->addLayout(text, 1);

  chkShowTips = new QCheckBox(" &Show tips at startup", this);
  btnOK = new QPushButton("&OK", this);
  btnOK->setDefault(true);
  btnNextTip = new QPushButton("&Next Tip", this);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnNextTip, &QPushButton::clicked, this, &TTipDialog::NextTip);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(chkShowTips);
  bottom->addStretch();
  bottom->addWidget(btnOK);
  bottom->addWidget(btnNextTip);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel, 1);
  layout->addLayout(bottom);
}

// Reloads the box from the flag, so a change made to ShowAtStartup since the last showing is seen.
void TTipDialog::Prepare() {
  chkShowTips->setChecked(ShowAtStartup);
  ShowTip(Random(int(GlyphorixTips().size())));
}

void TTipDialog::NextTip() {
  const int n = int(GlyphorixTips().size());
  // With a single tip there is no other to draw, and Random would be asked for a number below
  // zero.
  if (n <= 1) return;
  // Draw from the other n - 1 tips so the loop is not needed.
  int next = Random(n - 1);
  // Closes the gap at the current tip. With n = 5 and tip 2 shown, the draws 0, 1, 2, 3 become 0,
  // 1, 3, 4, each equally likely.
  if (next >= FCurrentTip) ++next;
  ShowTip(next);
}

void TTipDialog::ShowTip(int index) {
  FCurrentTip = index;
  // value() gives an empty text for an index outside the list, where operator[] would not check.
  lblTip->setText(GlyphorixTips().value(index));
}

// OK, Escape and the window's close button all end here, so the box counts however the dialog is
// closed. The flag is set before the base class hides the dialog and reports that it has finished.
void TTipDialog::done(int result) {
  ShowAtStartup = chkShowTips->isChecked();
  QDialog::done(result);
}

void TTipDialog::showEvent(QShowEvent* event) {
  // QDialog has just centred the dialog over its parent; the window is not on the screen yet,
  // so the move takes effect before it appears. Before its first showing the frame's size is
  // not known and the client area's stands in for it.
  QDialog::showEvent(event);
  if (const QScreen* on = screen()) {
    const QSize frame = frameGeometry().size();
    // move() places the frame's top left corner, so half the frame is taken off the centre: a 400
    // x 200 frame on an area centred at (960, 540) goes to (760, 440).
    move(on->availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
  }
}
