#pragma once
// Help > Keyboard Shortcuts: every command's keys and the single-key shortcuts, in one list. The
// dialog only shows rows; the main window makes them from its command tables, so the list can
// never disagree with the menus.

#include <QDialog>
#include <QList>
#include <QString>

class QTableWidget;

struct TShortcutRow {
  QString Command;  // as the menu or the tool window names it, without accelerator marks
  QString Keys;     // the key sequences, in the platform's own spelling, ", " between them
};

class TShortcutsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TShortcutsForm(QWidget* parent = nullptr);
  void SetRows(const QList<TShortcutRow>& rows);
  QList<TShortcutRow> Rows() const { return FRows; }

 private:
  QTableWidget* FTable = nullptr;
  QList<TShortcutRow> FRows;
};
