#pragma once
// The options dialog: the program's global options. The main window keeps the values as plain
// data, read at the moment of use; it copies them into the controls before the dialog runs and
// reads them back through the properties when the dialog is accepted.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TOptionsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TOptionsForm(QWidget* parent = nullptr);

  // C64 color number that fills a new document's color RAM. Reads 15 when no item is selected.
  int ClearColor() const;
  // Selects the item whose index is the value's low 8 bits (none for 16 and above).
  void SetClearColor(int value);
  // What ClearColor reads after SetClearColor(value).
  static int ClearColorShown(int value);
  // Wrap mode of the cursor keys: 0 wraps, 1 wraps on the same row, 2 does not wrap.
  int Wrap() const;
  void SetWrap(int value);  // clamped to 0..2
  bool QuickPaste() const;
  void SetQuickPaste(bool value);
  bool ImportBMPMulticolor() const;
  void SetImportBMPMulticolor(bool value);
  bool ImportBMPDither() const;
  void SetImportBMPDither(bool value);
  bool DitherOnPaste() const;
  void SetDitherOnPaste(bool value);
  bool SnapPasteToCells() const;
  void SetSnapPasteToCells(bool value);
  bool EllipseFromCorner() const;
  void SetEllipseFromCorner(bool value);
  // 0 System, 1 Light, 2 Dark; the setter ignores anything else.
  int Appearance() const;
  void SetAppearance(int value);
  bool HoverHighlight() const;
  void SetHoverHighlight(bool value);
  // 0 none, 1 hex, 2 decimal; the setter ignores anything else.
  int CellNumbers() const;
  void SetCellNumbers(int value);

  // The values as they were when the dialog was last shown; the main window restores them when
  // the dialog ends with Cancel.
  void TakeSnapshot();
  void RestoreSnapshot();

  QComboBox* cboColor = nullptr;
  QGroupBox* grpColor = nullptr;
  QGroupBox* rgrpCharFocus = nullptr;
  QButtonGroup* rgrpCharFocusButtons = nullptr;
  QGroupBox* grpImportBMP = nullptr;
  QCheckBox* chkImportBMPMulticolor = nullptr;
  QCheckBox* chkDither = nullptr;
  QGroupBox* grpOptions = nullptr;
  QCheckBox* chkQuickPaste = nullptr;
  QCheckBox* chkDitherPaste = nullptr;
  QCheckBox* chkSnapPaste = nullptr;
  QCheckBox* chkEllipseCorner = nullptr;
  QGroupBox* grpAppearance = nullptr;
  QComboBox* cboAppearance = nullptr;
  QCheckBox* chkHover = nullptr;
  QComboBox* cboCellNumbers = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct TSnapshot {
    bool DitherOnPaste = false;
    bool ImportBMPDither = true;
    bool ImportBMPMulticolor = true;
    bool QuickPaste = false;
    int ClearColor = 1;
    int Wrap = 0;
    bool SnapPasteToCells = false;
    bool EllipseFromCorner = false;
    int Appearance = 0;
    bool HoverHighlight = false;
    int CellNumbers = 0;
  };
  TSnapshot Snapshot;
};
