/*
 * Asks for one line of text and hands it out through TextToClipboard. The text lives only in the
 * line edit, so it lasts as long as the dialog object does. Showing the dialog centres it and
 * selects the text, and the event filter repeats the selection when the field gains focus later.
 */
#include "shell/dialogs/CopyTextForm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/dialogs/DialogButtons.h"

TCopyTextForm::TCopyTextForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Enter Text to Copy");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setModal(true);

  editCopyText = new QLineEdit(this);
  editCopyText->setObjectName("editCopyText");
  editCopyText->installEventFilter(this);
  const TDialogButtons buttons = MakeDialogButtons(this, "OK", "&Cancel");
  btnOK = buttons.Accept;
  btnCancel = buttons.Cancel;

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(editCopyText);
  layout->addStretch();
  layout->addLayout(buttons.Row);
  setFixedSize(259, 104);
}

QString TCopyTextForm::TextToClipboard() const {
  return editCopyText->text();
}
void TCopyTextForm::SetTextToClipboard(const QString& text) {
  editCopyText->setText(text);
}

void TCopyTextForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // rect().center() is half the dialog's size: a 259 x 104 dialog gives (129, 51), so a screen
    // centre of (959, 519) puts the top left corner at (830, 468).
    move(screen->availableGeometry().center() - rect().center());
  }
  editCopyText->setFocus(Qt::OtherFocusReason);
  editCopyText->selectAll();
}

bool TCopyTextForm::eventFilter(QObject* watched, QEvent* event) {
  // Entering the field by mouse would place the caret after the selection; select once the
  // click has been handled.
  if (watched == editCopyText && event->type() == QEvent::FocusIn) {
    QTimer::singleShot(0, editCopyText, &QLineEdit::selectAll);
  }
  return QDialog::eventFilter(watched, event);
}
