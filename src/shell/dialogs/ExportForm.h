#pragma once
// The Export dialog: the file, PRG, raw data or assembler/C source, the PRG start address and what
// is written besides the character set. Created once and kept, so the options and the start address stay from one
// export to the next. Like the Import dialog it runs no file dialog and writes no file: the main
// window hands it a way to choose a file (ChooseFileName), shows it and reads Options() back.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

#include "transfer/CharsetExport.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TExportForm : public QDialog {
  Q_OBJECT

 public:
  explicit TExportForm(QWidget* parent = nullptr);

  // Selects a list position (a TExportFormat: 0 PRG, 1 raw data, 2.. the source formats),
  // others are ignored; the start address can be edited only for PRG.
  void SetFormat(int position);
  int Format() const;
  // Keeps the name, shows it and selects PRG for a ".PRG" extension in any case, else raw data
  // unless a source format is selected, which stays. The file written is always the last one
  // set here. For a ".ctm" name the format list and the options are disabled: the main window
  // writes a CharPad project then.
  void SetFile(const QString& name);
  QString FileName() const { return FFileName; }
  // The number of distinct characters the normalized set would hold, shown beside "Normalize".
  void SetCharCount(int count);
  // The number of tiles the document has: "Include Tiles" is offered only when there are some.
  void SetTileCount(int count);

  // The start address field's value: empty is 0, "$" text is hexadecimal, anything else decimal.
  // Text that is not a number throws std::invalid_argument, whose message is meant for the user.
  int64_t StartAddress() const;
  bool Normalize() const;
  bool ScreenData() const;
  bool ColorRAM() const;
  bool ColorLines() const;
  // "Only the 64 ECM Characters", offered for a document in ECM only (SetEcm); it writes the 512
  // bytes of characters 0..63 and leaves Normalize aside.
  void SetEcm(bool ecm);
  bool EcmImages() const;
  // Everything the export needs but the file name; throws as StartAddress does.
  TExportOptions Options() const;

  // Runs the export file dialog for "&Change": the chosen name, or empty when cancelled.
  std::function<QString()> ChooseFileName;

  void btnChangeFilenameClick();
  // Tidies the start address text exactly as the Import dialog tidies its offset.
  void editStartAddressExit();

  QLabel* lblFilename = nullptr;
  QLineEdit* editFilename = nullptr;
  QPushButton* btnChangeFilename = nullptr;
  QLabel* lblFormat = nullptr;
  QComboBox* cboFormat = nullptr;
  QGroupBox* grpOptions = nullptr;
  QLabel* lblStartAddress = nullptr;
  QLineEdit* editStartAddress = nullptr;
  QCheckBox* chkNormalize = nullptr;
  QLabel* lblNormalize = nullptr;
  QCheckBox* chkScreenData = nullptr;
  QCheckBox* chkColorRAM = nullptr;
  QCheckBox* chkColorLines = nullptr;
  QCheckBox* chkEcmImages = nullptr;
  QCheckBox* chkTiles = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString FFileName;
};
