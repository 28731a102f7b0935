/*
 * Makes the accept and cancel buttons as children of the dialog, connects them and puts them in a
 * row the caller still has to place. The named variant builds on the plain one and only adds
 * object names and the Enter rule.
 */
#include "shell/dialogs/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

TDialogButtons MakeDialogButtons(QDialog* dialog, const QString& acceptCaption,
                                 const QString& cancelCaption) {
  TDialogButtons buttons;
  buttons.Accept = new QPushButton(acceptCaption, dialog);
  buttons.Accept->setDefault(true);
  buttons.Cancel = new QPushButton(cancelCaption, dialog);
  QObject::connect(buttons.Accept, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(buttons.Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  buttons.Row = new QHBoxLayout;
  buttons.Row->addStretch();
  buttons.Row->addWidget(buttons.Accept);
  buttons.Row->addWidget(buttons.Cancel);
  return buttons;
}

TDialogButtons MakeNamedDialogButtons(QDialog* dialog, const QString& acceptCaption,
                                      const char* acceptName) {
  TDialogButtons buttons = MakeDialogButtons(dialog, acceptCaption);
  buttons.Accept->setObjectName(acceptName);
  buttons.Cancel->setObjectName("btnCancel");
  // An auto-default button takes over as default while it has the focus; with this off, Enter
  // stays with Accept.
  buttons.Cancel->setAutoDefault(false);
  return buttons;
}
