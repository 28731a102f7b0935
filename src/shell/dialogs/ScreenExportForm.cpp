/*
 * Collects what to export from a screen, in which format and with which options, and turns it into
 * a TScreenExportOptions. Control runs downwards: SetPart refills the format list through
 * ShowPart, SetFormat stores the position for the current part, and both end in ShowOptions, which
 * enables the fields that apply. The user's changes in the two lists call the same setters, while
 * FShowing keeps changes made by the code from coming back as signals. SetFile derives part and
 * format from the extension. Text fields are checked only in Options, which throws
 * std::invalid_argument with a message for the user.
 */
#include "shell/dialogs/ScreenExportForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "shell/dialogs/DialogButtons.h"
#include "shell/dialogs/FileNameRow.h"
#include "transfer/NumberText.h"

namespace {

// Positions in the Picture part's format list, so they must match the order of its captions in
// FormatCaptions.
constexpr int kPng = 0, kBmp = 1;

size_t PartIndex(TScreenExportPart part) {
  return size_t(part);
}

bool IsDataPart(TScreenExportPart part) {
  return part == TScreenExportPart::Codes || part == TScreenExportPart::Colors;
}

QStringList FormatCaptions(TScreenExportPart part) {
  switch (part) {
    case TScreenExportPart::Picture:
      return {"PNG", "BMP"};
    case TScreenExportPart::Viewer:
      return {"PRG"};
    case TScreenExportPart::Codes:
    case TScreenExportPart::Colors:
      break;
  }
  QStringList captions;
  // The position in this list is later cast to TExportFormat, so the captions must stand in the
  // order of that enum.
  for (const char* caption : kExportFormatCaptions) captions << caption;
  return captions;
}

}  // namespace

const QStringList& TScreenExportForm::PartCaptions() {
  // The position is cast to TScreenExportPart and back, so the captions must follow the order of
  // the enum.
  static const QStringList captions = {"Screen Codes", "Color RAM", "Picture", "Screen Viewer"};
  return captions;
}

TScreenExportForm::TScreenExportForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Export Screen");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  const TFileNameRow fileRow = MakeFileNameRow(this);
  editFilename = fileRow.Edit;
  btnChangeFilename = fileRow.Change;
  connect(btnChangeFilename, &QPushButton::clicked, this,
          &TScreenExportForm::btnChangeFilenameClick);

  auto* lblPart = new QLabel("Export", this);
  cboPart = new QComboBox(this);
  cboPart->setObjectName("cboPart");
  cboPart->addItems(PartCaptions());
  auto* lblFormat = new QLabel("Format", this);
  cboFormat = new QComboBox(this);
  cboFormat->setObjectName("cboFormat");

  grpOptions = new QGroupBox("Options", this);
  lblStartAddress = new QLabel("Start Address", grpOptions);
  // Where the C64's screen memory starts.
  editStartAddress = new QLineEdit("$0400", grpOptions);
  editStartAddress->setObjectName("editStartAddress");
  // The filter lets the dialog see the focus leave the field and tidy the address.
  editStartAddress->installEventFilter(this);
  lblLabelPrefix = new QLabel("Label Prefix", grpOptions);
  editLabelPrefix = new QLineEdit(grpOptions);
  editLabelPrefix->setObjectName("editLabelPrefix");
  lblSegment = new QLabel("Segment", grpOptions);
  editSegment = new QLineEdit(kDefaultSourceSegment, grpOptions);
  editSegment->setObjectName("editSegment");
  chkBorder = new QCheckBox("Include the Border", grpOptions);
  chkBorder->setObjectName("chkBorder");

  auto* options = new QGridLayout(grpOptions);
  options->addWidget(lblStartAddress, 0, 0);
  options->addWidget(editStartAddress, 0, 1);
  options->addWidget(lblLabelPrefix, 1, 0);
  options->addWidget(editLabelPrefix, 1, 1);
  options->addWidget(lblSegment, 2, 0);
  options->addWidget(editSegment, 2, 1);
  options->addWidget(chkBorder, 3, 0, 1, 2);

  const TDialogButtons buttons = MakeNamedDialogButtons(this, "&Export", "btnExport");
  btnExport = buttons.Accept;
  btnCancel = buttons.Cancel;

  // The part stands where the Export dialog has its format, and the format below it.
  QGridLayout* grid = FileAndFormatGrid(fileRow, lblPart, cboPart);
  grid->addWidget(lblFormat, 2, 0);
  grid->addWidget(cboFormat, 2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(grpOptions);
  layout->addStretch();
  layout->addLayout(buttons.Row);
  resize(400, 260);

  // Connected after the parts were added, so filling the list does not call SetPart. A position of
  // -1, no selection, is not a part and is ignored.
  connect(cboPart, &QComboBox::currentIndexChanged, this, [this](int position) {
    if (!FShowing && position >= 0) SetPart(TScreenExportPart(position));
  });
  connect(cboFormat, &QComboBox::currentIndexChanged, this, [this](int position) {
    if (!FShowing) SetFormat(position);
  });
  // The format list is still empty here; this fills it and sets the enabled state of the options.
  ShowPart();
}

void TScreenExportForm::SetPart(TScreenExportPart part) {
  if (PartIndex(part) >= FFormats.size()) return;
  // Without the flag the index change would call SetPart again from within this call.
  FShowing = true;
  cboPart->setCurrentIndex(int(PartIndex(part)));
  FShowing = false;
  ShowPart();
}

TScreenExportPart TScreenExportForm::Part() const {
  const int position = cboPart->currentIndex();
  // Without a valid selection the part reads as Codes, so the result can always index FFormats.
  return position >= 0 && size_t(position) < FFormats.size() ? TScreenExportPart(position)
                                                             : TScreenExportPart::Codes;
}

void TScreenExportForm::SetFormat(int position) {
  if (position < 0 || position >= cboFormat->count()) return;
  // Each part keeps its own position, so switching to another part and back finds the earlier
  // choice again.
  FFormats[PartIndex(Part())] = position;
  FShowing = true;
  cboFormat->setCurrentIndex(position);
  FShowing = false;
  ShowOptions();
}

void TScreenExportForm::ShowPart() {
  // Refilling moves the list's index to -1 and then to 0. Without the flag the 0 would reach
  // SetFormat and overwrite the position remembered for this part.
  FShowing = true;
  cboFormat->clear();
  cboFormat->addItems(FormatCaptions(Part()));
  cboFormat->setCurrentIndex(Format());
  // A list with a single entry, the viewer's PRG, offers no choice and is disabled.
  cboFormat->setEnabled(cboFormat->count() > 1);
  FShowing = false;
  ShowOptions();
}

void TScreenExportForm::ShowOptions() {
  const TScreenExportPart part = Part();
  const bool data = IsDataPart(part);
  // Format positions mean different things in different parts: 1 is BMP for a picture but an
  // export format for data. Each test therefore asks for a data part first.
  const bool prg = data && Format() == efPRG;
  const bool source = data && IsSourceExport(Format());
  const bool ca65 = data && Format() == efCa65;
  const bool picture = part == TScreenExportPart::Picture;
  lblStartAddress->setEnabled(prg);
  editStartAddress->setEnabled(prg);
  lblLabelPrefix->setEnabled(source);
  editLabelPrefix->setEnabled(source);
  lblSegment->setEnabled(ca65);
  editSegment->setEnabled(ca65);
  chkBorder->setEnabled(picture);
}

void TScreenExportForm::SetFile(const QString& name) {
  FFileName = name;
  editFilename->setText(name);
  const QString suffix = QFileInfo(name).suffix().toLower();
  if (suffix == "png" || suffix == "bmp") {
    // The part comes first, because SetFormat checks the position against the current part's list
    // and stores it under that part.
    SetPart(TScreenExportPart::Picture);
    SetFormat(suffix == "png" ? kPng : kBmp);
    return;
  }
  // The viewer has one format, so any name that is not a picture's leaves it selected.
  if (Part() == TScreenExportPart::Viewer) return;
  // A name without a picture extension cannot stay with Picture, so the part falls back to the
  // screen codes.
  if (Part() == TScreenExportPart::Picture) SetPart(TScreenExportPart::Codes);
  // With any other extension a source format stays, since the name does not tell which one is
  // meant, and everything else becomes raw: "a.bin" turns PRG into raw but leaves ca65 alone.
  if (suffix == "prg")
    SetFormat(efPRG);
  else if (!IsSourceExport(Format()))
    SetFormat(efRaw);
}

TScreenExportOptions TScreenExportForm::Options() const {
  TScreenExportOptions options;
  options.Part = Part();
  const bool data = IsDataPart(options.Part);
  // A picture's position is not a TExportFormat and must not be cast to one; pictures and the
  // viewer get efPRG instead.
  options.Format = data ? TExportFormat(Format()) : efPRG;
  // Has a meaning only for the Picture part: position 0 of any other part sets it too.
  options.Png = Format() == kPng;
  options.Border = chkBorder->isChecked();
  // Each field is checked only when the format uses it, so bad text left in a disabled field does
  // not stop an export.
  if (data && options.Format == efPRG) {
    const std::string text = editStartAddress->text().toStdString();
    const std::optional<int64_t> value = ParseNumberText(text);
    if (!value) throw std::invalid_argument("'" + text + "' is not a valid integer value");
    // Keeps the low 16 bits, the C64's address range: 0x10400 becomes 0x0400.
    options.StartAddress = int(*value & 0xFFFF);
  }
  if (data && IsSourceExport(options.Format)) {
    const QString prefix = editLabelPrefix->text();
    // An empty prefix is allowed and passed on as empty; only a text that is there has to be a
    // valid one.
    if (!prefix.isEmpty() && !IsLabelPrefix(prefix.toStdString()))
      throw std::invalid_argument("'" + prefix.toStdString() +
                                  "' is no label prefix (a letter, then letters, digits, _)");
    options.LabelPrefix = prefix.toStdString();
  }
  if (data && options.Format == efCa65) {
    const QString segment = editSegment->text();
    if (!segment.isEmpty() && !IsSegmentName(segment.toStdString()))
      throw std::invalid_argument("'" + segment.toStdString() +
                                  "' is not a segment name (a letter or _, then letters, "
                                  "digits, _)");
    // An empty field leaves the segment that a new TScreenExportOptions starts with.
    if (!segment.isEmpty()) options.Segment = segment.toStdString();
  }
  return options;
}

void TScreenExportForm::btnChangeFilenameClick() {
  // Calling an empty std::function would throw, so without a chooser the button does nothing. An
  // empty name means cancelled and keeps the present file.
  if (!ChooseFileName) return;
  const QString name = ChooseFileName();
  if (!name.isEmpty()) SetFile(name);
}

bool TScreenExportForm::eventFilter(QObject* watched, QEvent* event) {
  // The event still goes on to the base class, so the field handles the loss of focus as usual
  // after its text is tidied.
  if (watched == editStartAddress && LeavesField(event)) TidyNumberField(editStartAddress);
  return QDialog::eventFilter(watched, event);
}
