#pragma once
// The Import dialog: which file, which C64 format, and at which offset the character data start.
// Created once and kept, so the offset and the format stay from one import to the next. It never
// runs a file dialog or an import itself: the main window hands it a way to choose a file
// (ChooseFileName), shows it, and reads the choices back.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TImportForm : public QDialog {
  Q_OBJECT

 public:
  explicit TImportForm(QWidget* parent = nullptr);

  // Keeps the name, shows it and selects the format its extension stands for. The file imported
  // is always the last one set here; the filename field only displays it.
  void SetFile(const QString& name);
  QString FileName() const { return FFileName; }
  // ".PRG" 1, ".P00" 2, ".C64" 3 in any case, anything else 0 (raw data).
  static int FormatForFile(const QString& name);
  static bool IsImportableFile(const QString& name);

  // The format code of the selected list item; a code outside 0..4 leaves the list as it is.
  int FormatCode() const;
  void SetFormatCode(int code);

  // The offset field's value: empty is 0, "$" text is hexadecimal, anything else decimal. Text
  // that is not a number throws std::invalid_argument, whose message is meant for the user.
  int64_t Offset() const;

  // Runs the import file dialog for "&Change": the chosen name, or empty when cancelled.
  std::function<QString()> ChooseFileName;

  void btnChangeFilenameClick();
  // Tidies the offset text into a number the field can show: see NormalizeNumberText.
  void editOffsetExit();

  // "&Import" and Enter: the offset is tidied first, so a text typed and confirmed at once is
  // read the same as one the user left the field with.
  void accept() override;

  QLabel* lblFilename = nullptr;
  QLineEdit* editFilename = nullptr;
  QPushButton* btnChangeFilename = nullptr;
  QLabel* lblFormat = nullptr;
  QComboBox* cboFormat = nullptr;
  QGroupBox* grpOptions = nullptr;
  QLabel* lblOffset = nullptr;
  QLineEdit* editOffset = nullptr;
  QPushButton* btnImport = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString FFileName;
};
