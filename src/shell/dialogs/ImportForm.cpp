/*
 * Lets the user choose the file, format and offset of an import and hands them out through
 * getters. SetFile stores the name and selects the format that fits it; the user may still change
 * that in the list. The offset stays text in its field until Offset() parses it, and it is tidied
 * both when the field is left and when the dialog is accepted.
 */
#include "shell/dialogs/ImportForm.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "shell/dialogs/DialogButtons.h"
#include "shell/dialogs/FileNameRow.h"
#include "transfer/C64Import.h"
#include "transfer/NumberText.h"

namespace {

// Converts a name to the local file name encoding, as the free functions work on std::string.
std::string LocalName(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

}  // namespace

TImportForm::TImportForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Import");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  const TFileNameRow fileRow = MakeFileNameRow(this);
  lblFilename = fileRow.Label;
  editFilename = fileRow.Edit;
  btnChangeFilename = fileRow.Change;
  connect(btnChangeFilename, &QPushButton::clicked, this, &TImportForm::btnChangeFilenameClick);

  lblFormat = new QLabel("Format", this);
  cboFormat = new QComboBox(this);
  cboFormat->setObjectName("cboFormat");
  for (const char* caption : kImportFormatCaptions) cboFormat->addItem(caption);
  cboFormat->setCurrentIndex(0);

  grpOptions = new QGroupBox("Options", this);
  lblOffset = new QLabel("Import at Offset", grpOptions);
  editOffset = new QLineEdit("0", grpOptions);
  editOffset->setObjectName("editOffset");
  editOffset->installEventFilter(this);
  auto* optionsLayout = new QHBoxLayout(grpOptions);
  optionsLayout->addWidget(lblOffset);
  optionsLayout->addWidget(editOffset);

  const TDialogButtons buttons = MakeNamedDialogButtons(this, "&Import", "btnImport");
  btnImport = buttons.Accept;
  btnCancel = buttons.Cancel;

  QGridLayout* grid = FileAndFormatGrid(fileRow, lblFormat, cboFormat);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(grpOptions);
  layout->addStretch();
  layout->addLayout(buttons.Row);
  resize(400, 180);
}

void TImportForm::SetFile(const QString& name) {
  FFileName = name;
  editFilename->setText(name);
  SetFormatCode(FormatForFile(name));
}

int TImportForm::FormatForFile(const QString& name) {
  // The leading :: is needed: inside the class the plain name finds this member and hides the free
  // function.
  return ::FormatForFile(LocalName(name));
}

bool TImportForm::IsImportableFile(const QString& name) {
  return ::IsImportableFile(LocalName(name));
}

int TImportForm::FormatCode() const {
  // List positions and format codes are separate numberings, so both directions go through the
  // conversion functions.
  return ImportFormatCodeAt(cboFormat->currentIndex());
}

void TImportForm::SetFormatCode(int code) {
  const int position = ImportFormatPosition(code);
  // A negative position means the code has no entry in the list; the current selection then stays.
  if (position >= 0) cboFormat->setCurrentIndex(position);
}

int64_t TImportForm::Offset() const {
  const std::string text = editOffset->text().toStdString();
  const std::optional<int64_t> value = ParseNumberText(text);
  // Throws instead of returning a default, so the caller has to catch it before using the offset.
  if (!value) throw std::invalid_argument("'" + text + "' is not a valid integer value");
  return *value;
}

void TImportForm::btnChangeFilenameClick() {
  if (!ChooseFileName) return;
  const QString name = ChooseFileName();
  if (!name.isEmpty()) SetFile(name);
}

void TImportForm::editOffsetExit() {
  TidyNumberField(editOffset);
}

// Enter accepts without the focus leaving the field, so the filter has not tidied the text yet.
// Doing it here, before the dialog closes, means Offset() reads the tidied form: "$12345" is read
// as "$1234".
void TImportForm::accept() {
  editOffsetExit();
  QDialog::accept();
}

bool TImportForm::eventFilter(QObject* watched, QEvent* event) {
  // Only the offset field is watched, and the event still goes on to it afterwards.
  if (watched == editOffset && LeavesField(event)) editOffsetExit();
  return QDialog::eventFilter(watched, event);
}
