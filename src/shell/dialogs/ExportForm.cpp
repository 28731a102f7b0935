/*
 * Lets the user choose the format, start address and extras of an export and turns the state of
 * the widgets into a TExportOptions. The constructor builds the controls and ends in the PRG
 * state. After that SetFile derives the format from the file name, SetFormat keeps the list and
 * the address field in step, and SetCharCount, SetTileCount and SetEcm fit the options to the
 * document. The widgets themselves hold the choices; the file name is kept apart in FFileName.
 */
#include "shell/dialogs/ExportForm.h"

#include <QCheckBox>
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
#include "transfer/CharPadImport.h"
#include "transfer/NumberText.h"

TExportForm::TExportForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Export");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  const TFileNameRow fileRow = MakeFileNameRow(this);
  lblFilename = fileRow.Label;
  editFilename = fileRow.Edit;
  btnChangeFilename = fileRow.Change;
  connect(btnChangeFilename, &QPushButton::clicked, this, &TExportForm::btnChangeFilenameClick);

  lblFormat = new QLabel("Format", this);
  cboFormat = new QComboBox(this);
  cboFormat->setObjectName("cboFormat");
  for (const char* caption : kExportFormatCaptions) cboFormat->addItem(caption);

  grpOptions = new QGroupBox("Options", this);
  lblStartAddress = new QLabel("Start Address", grpOptions);
  editStartAddress = new QLineEdit("$4000", grpOptions);
  editStartAddress->setObjectName("editStartAddress");
  // The filter shows the dialog the field's FocusOut, so the text can be tidied without a
  // QLineEdit subclass.
  editStartAddress->installEventFilter(this);
  chkNormalize = new QCheckBox("Normalize", grpOptions);
  chkNormalize->setObjectName("chkNormalize");
  lblNormalize = new QLabel(grpOptions);
  lblNormalize->setObjectName("lblNormalize");
  QFont bold = lblNormalize->font();
  bold.setBold(true);
  lblNormalize->setFont(bold);
  chkScreenData = new QCheckBox("Include Screen Data", grpOptions);
  chkScreenData->setObjectName("chkScreenData");
  chkColorRAM = new QCheckBox("Include Color RAM Data", grpOptions);
  chkColorRAM->setObjectName("chkColorRAM");
  chkColorLines = new QCheckBox("Include $D021, $D022, $D023 Values", grpOptions);
  chkColorLines->setObjectName("chkColorLines");
  chkTiles = new QCheckBox("Include Tiles", grpOptions);
  chkTiles->setObjectName("chkTiles");
  // Stays off until SetTileCount reports at least one tile; chkEcmImages below waits for
  // SetEcm(true) in the same way.
  chkTiles->setEnabled(false);

  chkEcmImages = new QCheckBox("Only the 64 ECM Characters", grpOptions);
  chkEcmImages->setObjectName("chkEcmImages");
  chkEcmImages->setEnabled(false);

  auto* options = new QGridLayout(grpOptions);
  options->addWidget(lblStartAddress, 0, 0);
  options->addWidget(editStartAddress, 0, 1);
  options->addWidget(chkNormalize, 1, 0);
  options->addWidget(lblNormalize, 1, 1);
  options->addWidget(chkScreenData, 2, 0, 1, 2);
  options->addWidget(chkColorRAM, 3, 0, 1, 2);
  options->addWidget(chkColorLines, 4, 0, 1, 2);
  options->addWidget(chkEcmImages, 5, 0, 1, 2);
  options->addWidget(chkTiles, 6, 0, 1, 2);

  const TDialogButtons buttons = MakeNamedDialogButtons(this, "&Export", "btnExport");
  btnExport = buttons.Accept;
  btnCancel = buttons.Cancel;

  QGridLayout* grid = FileAndFormatGrid(fileRow, lblFormat, cboFormat);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(grpOptions);
  layout->addStretch();
  layout->addLayout(buttons.Row);
  resize(400, 280);

  // Choosing in the list goes through SetFormat, so the start address follows every change.
  connect(cboFormat, &QComboBox::currentIndexChanged, this, &TExportForm::SetFormat);
  // The first addItem has already made position 0 current, so the list emits no signal here; this
  // direct call is what sets the state of the address field.
  SetFormat(efPRG);
}

// Runs both from code and from the list's signal. When code changes the position, setCurrentIndex
// emits and re-enters here with the same value; the inner setCurrentIndex then changes nothing and
// emits nothing, so the nesting ends after one level.
void TExportForm::SetFormat(int position) {
  if (position < 0 || position >= int(kExportFormatCaptions.size())) return;
  cboFormat->setCurrentIndex(position);
  const bool prg = position == efPRG;
  editStartAddress->setEnabled(prg);
  lblStartAddress->setEnabled(prg);
}

int TExportForm::Format() const {
  const int position = cboFormat->currentIndex();
  return position >= 0 && position < int(kExportFormatCaptions.size()) ? position : efPRG;
}

void TExportForm::SetFile(const QString& name) {
  FFileName = name;
  editFilename->setText(name);
  // The importer's extension rule: ".PRG" in any case and nothing else stands for PRG. Source
  // files have no extension of their own that every assembler agrees on, so a source format
  // chosen in the list stays for any other name.
  const bool prg = FormatForFile(QFile::encodeName(name).toStdString()) == c64ifPRG;
  // Format() still holds the selection from before this name. With ca65 selected, "font.s" keeps
  // ca65 and "font.prg" selects PRG; a further "font.s" then gives raw data, as PRG is no source
  // format and the earlier ca65 is not remembered.
  if (prg)
    SetFormat(efPRG);
  else if (!IsSourceExport(Format()))
    SetFormat(efRaw);
  // A ".ctm" name is written as a CharPad project, which takes none of the formats and options.
  const bool project = IsCharPadFile(QFile::encodeName(name).toStdString());
  cboFormat->setEnabled(!project);
  // Disabling the group disables the controls in it but leaves their own enabled settings alone,
  // so each one returns to its own state when the group is enabled again.
  grpOptions->setEnabled(!project);
}

void TExportForm::SetCharCount(int count) {
  lblNormalize->setText(QString::number(count) + (count > 1 ? " chars" : " char"));
}

// Reads the field as it stands, tidied or not: "0x2000" confirmed with Enter gives 8192 although
// the field was never left.
int64_t TExportForm::StartAddress() const {
  const std::string text = editStartAddress->text().toStdString();
  const std::optional<int64_t> value = ParseNumberText(text);
  if (!value) throw std::invalid_argument("'" + text + "' is not a valid integer value");
  return *value;
}

void TExportForm::SetTileCount(int count) {
  // A check mark set earlier is not cleared when the count drops to 0, which is why Options() also
  // asks whether the box is enabled.
  chkTiles->setEnabled(count > 0);
  chkTiles->setText(count > 0 ? QString("Include Tiles (%1)").arg(count)
                              : QString("Include Tiles"));
}

bool TExportForm::Normalize() const {
  return chkNormalize->isChecked();
}
bool TExportForm::ScreenData() const {
  return chkScreenData->isChecked();
}
bool TExportForm::ColorRAM() const {
  return chkColorRAM->isChecked();
}
bool TExportForm::ColorLines() const {
  return chkColorLines->isChecked();
}

void TExportForm::SetEcm(bool ecm) {
  chkEcmImages->setEnabled(ecm);
}

bool TExportForm::EcmImages() const {
  return chkEcmImages->isEnabled() && chkEcmImages->isChecked();
}

TExportOptions TExportForm::Options() const {
  TExportOptions options;
  options.Format = static_cast<TExportFormat>(Format());
  options.Normalize = Normalize();
  options.ScreenData = ScreenData();
  options.ColorRAM = ColorRAM();
  options.LineColors = ColorLines();
  // isEnabled() is false while the whole group is disabled too, so a ".ctm" name turns Tiles and
  // EcmImages off here, whereas the other boxes still report their marks.
  options.Tiles = chkTiles->isEnabled() && chkTiles->isChecked();
  options.StartAddress = StartAddress();
  options.EcmImages = EcmImages();
  return options;
}

void TExportForm::btnChangeFilenameClick() {
  if (!ChooseFileName) return;
  const QString name = ChooseFileName();
  // An empty answer means the choice was cancelled; the earlier name and format stay.
  if (!name.isEmpty()) SetFile(name);
}

void TExportForm::editStartAddressExit() {
  TidyNumberField(editStartAddress);
}

bool TExportForm::eventFilter(QObject* watched, QEvent* event) {
  // Tidies first, then passes the event on, so the field still handles its own loss of focus.
  if (watched == editStartAddress && LeavesField(event)) editStartAddressExit();
  return QDialog::eventFilter(watched, event);
}
