#pragma once
// The row at the foot of the program's dialogs: the accepting button, which is the default one,
// and the cancelling one, right-aligned and wired to the dialog's accept and reject.

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

struct TDialogButtons {
  QPushButton* Accept = nullptr;
  QPushButton* Cancel = nullptr;
  QHBoxLayout* Row = nullptr;  // not yet in any layout: the dialog puts it at its foot
};

TDialogButtons MakeDialogButtons(QDialog* dialog, const QString& acceptCaption,
                                 const QString& cancelCaption = "Cancel");
// The same for the file dialogs (Import, Export, Export Screen), whose buttons are found by name:
// the accepting one is `acceptName`, the other "btnCancel", and Enter accepts even while the
// cancelling button has the focus.
TDialogButtons MakeNamedDialogButtons(QDialog* dialog, const QString& acceptCaption,
                                      const char* acceptName);
