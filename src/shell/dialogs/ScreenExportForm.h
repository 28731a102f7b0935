#pragma once
// The Export Screen dialog: the file, what of the screen is written (its codes, its color RAM,
// its picture or the screen viewer), the format that part takes and the format's options (the
// PRG start address, the source's label prefix and ca65 segment, the picture's border). Made once
// and kept like the Export dialog, so the choices stay from one export to the next; it runs no
// file dialog and writes no file: the main window shows it and reads Options() back.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "transfer/ScreenExport.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TScreenExportForm : public QDialog {
  Q_OBJECT

 public:
  explicit TScreenExportForm(QWidget* parent = nullptr);

  // The part list, in TScreenExportPart order.
  static const QStringList& PartCaptions();

  // Chooses the part; the format list then offers what it can be written as, on the format that
  // part had last: the export formats for the codes and the color RAM, "PNG" and "BMP" for the
  // picture, "PRG" for the viewer.
  void SetPart(TScreenExportPart part);
  TScreenExportPart Part() const;
  // A position in the format list the part shows; others are ignored.
  void SetFormat(int position);
  int Format() const { return FFormats[size_t(Part())]; }

  // Keeps the name and shows it; its extension chooses as in the Export dialog, and more:
  // ".png" or ".bmp" the picture in that format, ".prg" PRG (the viewer stays the viewer); any
  // other name leaves the picture for the screen codes and takes raw data unless a source format
  // is chosen, which stays.
  void SetFile(const QString& name);
  QString FileName() const { return FFileName; }

  // Everything the export needs but the file name. Throws std::invalid_argument, with a message
  // meant for the user, for a start address that is no number or a label prefix or segment that
  // the assembler would not take.
  TScreenExportOptions Options() const;

  // Runs the file dialog for "&Change": the chosen name, or empty when cancelled.
  std::function<QString()> ChooseFileName;

  void btnChangeFilenameClick();

  QLineEdit* editFilename = nullptr;
  QPushButton* btnChangeFilename = nullptr;
  QComboBox* cboPart = nullptr;
  QComboBox* cboFormat = nullptr;
  QGroupBox* grpOptions = nullptr;
  QLabel* lblStartAddress = nullptr;
  QLineEdit* editStartAddress = nullptr;
  QLabel* lblLabelPrefix = nullptr;
  QLineEdit* editLabelPrefix = nullptr;
  QLabel* lblSegment = nullptr;
  QLineEdit* editSegment = nullptr;
  QCheckBox* chkBorder = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Fills the format list for the part and enables the options its format uses.
  void ShowPart();
  void ShowOptions();

  QString FFileName;
  // The format position each part had last (the viewer has only PRG).
  std::array<int, 4> FFormats{efPRG, efPRG, 0, 0};
  bool FShowing = false;  // the lists are being filled: their signals are not choices
};
