/*
 * Shows pairs of command and keys in a read-only table of two columns, closed by OK.
 */
#include "shell/dialogs/ShortcutsForm.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>


TShortcutsForm::TShortcutsForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Keyboard Shortcuts");
  FTable = new QTableWidget(0, 2, this);
  FTable->setHorizontalHeaderLabels({"Command", "Keys"});
  FTable->verticalHeader()->hide();
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The keys column is as wide as its text needs, and the commands take the rest.
  FTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  FTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTable);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(420, 520);
}

void TShortcutsForm::SetRows(const QList<TShortcutRow>& rows) {
  FRows = rows;
  // The rows must exist before setItem() can fill them; a shorter list drops the surplus ones. The
  // table owns the items and deletes those it replaces.
  FTable->setRowCount(int(rows.size()));
  for (int i = 0; i < int(rows.size()); ++i) {
    FTable->setItem(i, 0, new QTableWidgetItem(rows[i].Command));
    FTable->setItem(i, 1, new QTableWidgetItem(rows[i].Keys));
  }
}
