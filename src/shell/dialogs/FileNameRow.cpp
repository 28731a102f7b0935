/*
 * Supplies the parts the import and export dialogs build on: the file name controls, the grid that
 * places them, and the two helpers for number fields. A dialog's event filter asks LeavesField
 * about an event and calls TidyNumberField when it says yes.
 */
#include "shell/dialogs/FileNameRow.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "transfer/NumberText.h"

TFileNameRow MakeFileNameRow(QWidget* dialog) {
  TFileNameRow row;
  row.Label = new QLabel("Filename", dialog);
  row.Edit = new QLineEdit(dialog);
  row.Edit->setObjectName("editFilename");
  row.Edit->setReadOnly(true);
  row.Change = new QPushButton("&Change", dialog);
  row.Change->setObjectName("btnChangeFilename");
  row.Change->setAutoDefault(false);
  return row;
}

QGridLayout* FileAndFormatGrid(const TFileNameRow& row, QLabel* formatLabel, QComboBox* format) {
  auto* grid = new QGridLayout;
  grid->addWidget(row.Label, 0, 0);
  grid->addWidget(row.Edit, 0, 1);
  grid->addWidget(row.Change, 0, 2);
  grid->addWidget(formatLabel, 1, 0);
  grid->addWidget(format, 1, 1);
  grid->setColumnStretch(1, 1);
  return grid;
}

// The type is tested first because only a focus event may be cast to QFocusEvent. Tab or a click
// on another control passes; a popup or a window switch does not.
bool LeavesField(const QEvent* event) {
  if (event->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

void TidyNumberField(QLineEdit* field) {
  field->setText(QString::fromStdString(NormalizeNumberText(field->text().toStdString())));
}
