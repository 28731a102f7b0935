#pragma once
// What the Import and Export dialogs share: the file name row ("Filename", the field that only
// displays the name the dialog keeps, "&Change"), the grid that puts it above the "Format" list,
// when a number field counts as left, and how it is tidied then.

class QComboBox;
class QEvent;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

struct TFileNameRow {
  QLabel* Label = nullptr;
  QLineEdit* Edit = nullptr;
  QPushButton* Change = nullptr;
};

// The row's controls, children of dialog. The field is read-only: what is used is the name set
// through the dialog's SetFile or "&Change". "&Change" is never the default button.
TFileNameRow MakeFileNameRow(QWidget* dialog);

// The file name row, then formatLabel and format below it; the middle column takes the width.
QGridLayout* FileAndFormatGrid(const TFileNameRow& row, QLabel* formatLabel, QComboBox* format);

// Rewrites an address or offset field in the program's one tidy form (NormalizeNumberText), as
// both dialogs do when the user leaves the field.
void TidyNumberField(QLineEdit* field);

// Leaving the field for another control of the dialog counts; a context menu opening over it or
// the user switching to another window does not, as the text is not finished then.
bool LeavesField(const QEvent* event);
