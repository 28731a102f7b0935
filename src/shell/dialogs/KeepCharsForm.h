#pragma once
// The question a CharPad project of more than 256 characters asks before it is opened: which 256
// to keep (a run of them, the first 256 unless the user picks another start). It tells how many
// the project has, and how many cells of its map show a character that would be left out.

#include <QDialog>

#include "transfer/CharPadImport.h"

class QLabel;
class QSpinBox;

class TKeepCharsForm : public QDialog {
 public:
  TKeepCharsForm(const TCtmProject& project, const QString& fileName, QWidget* parent = nullptr);

  // The run chosen: FIRST (the spin box `spnFirst`) to FIRST + 255, or the project's last.
  TCharPadKeep Keep() const;
  QSpinBox* FirstBox() const { return FFirst; }
  // "Characters 0 to 255 are kept; 12 map cells use a character that is not." (`lblKept`)
  QString KeptText() const;

 private:
  void ShowKept();
  const TCtmProject& FProject;
  QSpinBox* FFirst = nullptr;
  QLabel* FKept = nullptr;
};
