/*
 * Builds the options dialog, whose widgets hold the option values themselves: getters read a check
 * box, list or radio group, and setters write it. The constructor creates and lays out the groups,
 * fixes the width from the finished layout and then sets the defaults. Each show takes a snapshot,
 * so values must be copied in before the dialog is shown. Nothing here restores it on Cancel; the
 * caller does that with RestoreSnapshot. The color list has items without text and paints its
 * swatches itself, in the popup and in the closed box.
 */
#include "shell/dialogs/OptionsForm.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "document/C64Palette.h"
#include "shell/dialogs/DialogButtons.h"

namespace {

constexpr int kColorItemHeight = 16;

// Paints a color item as a black-framed swatch on white; selection and focus look the same as
// any other item so the swatch color is never hidden by a highlight.
void PaintColorItem(QPainter* painter, QRect r, int index) {
  painter->fillRect(r, Qt::white);
  r.adjust(2, 2, -2, -2);
  // Any other index leaves a plain white field.
  if (index >= 0 && index < 16) {
    const TRgb c = PaletteColor(index);
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(QColor(c.r, c.g, c.b));
    // A one pixel pen draws one pixel past the rectangle's width and height. A 40 pixel item is 36
    // wide after the margins, so 35 is passed and 36 are painted.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
  }
}

class TColorItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The view shares this painter between items, so the pen and brush set for a swatch must not
    // leak into what it draws next.
    painter->save();
    // The row number is the color number, so the items must stay in palette order.
    PaintColorItem(painter, option.rect, index.row());
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {40, kColorItemHeight};
  }
};

// The closed list shows the selected swatch too, not an empty text.
class TColorCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;

  // The swatches' delegate is given to the list when it first opens: setting it earlier makes
  // the combo box build its popup list while the program starts.
  void showPopup() override {
    // One delegate serves all later openings. It is set before the base class opens the list, so
    // the first popup already has the swatches and their row height.
    if (!FDelegateSet) {
      FDelegateSet = true;
      setItemDelegate(new TColorItemDelegate(this));
    }
    QComboBox::showPopup();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The base class draws the frame and arrow first; painted earlier, the swatch would be covered
    // by the field.
    QComboBox::paintEvent(event);
    QPainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // With no item selected the index is -1 and the field stays as the base class drew it.
    if (currentIndex() >= 0) PaintColorItem(&painter, field, currentIndex());
  }

 private:
  bool FDelegateSet = false;
};

}  // namespace

TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Options");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  grpColor = new QGroupBox("Color RAM Clear Color", this);
  cboColor = new TColorCombo(grpColor);
  cboColor->setObjectName("cboColor");
  // The items need no text: position 0 to 15 is all that the painting and ClearColor use.
  for (int i = 0; i < 16; ++i) cboColor->addItem(QString());
  cboColor->setMaxVisibleItems(16);
  (new QVBoxLayout(grpColor))->addWidget(cboColor);

  rgrpCharFocus = new QGroupBox("Character Focus Box", this);
  rgrpCharFocusButtons = new QButtonGroup(this);
  auto* focusLayout = new QVBoxLayout(rgrpCharFocus);
  const char* wrapNames[] = {"Wraps", "Wraps on same row", "Doesn't wrap"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(wrapNames[i], rgrpCharFocus);
    // The id is the Wrap value. Without one the group would hand out negative ids, and Wrap would
    // read each of them as 0.
    rgrpCharFocusButtons->addButton(button, i);
    focusLayout->addWidget(button);
  }

  grpImportBMP = new QGroupBox("Import BMP", this);
  chkImportBMPMulticolor = new QCheckBox("Import as Multicolor", grpImportBMP);
  chkDither = new QCheckBox("Dither", grpImportBMP);
  auto* importLayout = new QVBoxLayout(grpImportBMP);
  importLayout->addWidget(chkImportBMPMulticolor);
  importLayout->addWidget(chkDither);

  grpOptions = new QGroupBox("Global Options", this);
  chkQuickPaste = new QCheckBox("&Quick Paste", grpOptions);
  chkDitherPaste = new QCheckBox("Dither on Paste", grpOptions);
  chkSnapPaste = new QCheckBox("Snap Paste to Cells", grpOptions);
  auto* optionsLayout = new QVBoxLayout(grpOptions);
  optionsLayout->addWidget(chkQuickPaste);
  optionsLayout->addWidget(chkDitherPaste);
  optionsLayout->addWidget(chkSnapPaste);
  chkEllipseCorner = new QCheckBox("Ellipses from Corner to Corner", grpOptions);
  optionsLayout->addWidget(chkEllipseCorner);

  grpAppearance = new QGroupBox("Appearance", this);
  cboAppearance = new QComboBox(grpAppearance);
  cboAppearance->setObjectName("cboAppearance");
  // The positions are the numbers that Appearance and SetAppearance use; an entry inserted before
  // the end would renumber those after it. The same holds for the character number list below.
  cboAppearance->addItems({"System", "Light", "Dark"});
  chkHover = new QCheckBox("Highlight the Cell under the Pointer", grpAppearance);
  cboCellNumbers = new QComboBox(grpAppearance);
  cboCellNumbers->setObjectName("cboCellNumbers");
  cboCellNumbers->addItems(
      {"No Character Numbers", "Character Numbers in Hex", "Character Numbers in Decimal"});
  auto* appearanceLayout = new QVBoxLayout(grpAppearance);
  appearanceLayout->addWidget(cboAppearance);
  appearanceLayout->addWidget(chkHover);
  appearanceLayout->addWidget(cboCellNumbers);

  const TDialogButtons buttons = MakeDialogButtons(this, "OK");
  btnOK = buttons.Accept;
  btnCancel = buttons.Cancel;

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grpColor);
  layout->addWidget(rgrpCharFocus);
  layout->addWidget(grpImportBMP);
  layout->addWidget(grpOptions);
  layout->addWidget(grpAppearance);
  layout->addStretch();
  layout->addLayout(buttons.Row);
  // The dialog is designed 185 pixels wide. The style's usual margins, on the dialog and again
  // inside each group, leave too little of that for the longest captions, so the boxes would be
  // squeezed against the group borders: narrower margins at the sides give them their room, and
  // a font wider still widens the dialog instead.
  const int side = 6;
  layout->setContentsMargins(side, layout->contentsMargins().top(), side,
                             layout->contentsMargins().bottom());
  for (QGroupBox* group : {grpColor, rgrpCharFocus, grpImportBMP, grpOptions, grpAppearance}) {
    QLayout* inner = group->layout();
    const QMargins m = inner->contentsMargins();
    inner->setContentsMargins(side, m.top(), side, m.bottom());
  }
  // Read only after the margins are set, since they count towards the minimum. A minimum of 210
  // gives a width of 210, one of 150 gives 185.
  const int width = std::max(185, layout->totalMinimumSize().width());
  setFixedWidth(width);
  resize(width, 323);

  // The setters work on the widgets, so the defaults come after all of them exist. SetWrap also
  // makes sure that one radio button is checked from the start.
  SetQuickPaste(false);
  SetClearColor(1);
  SetWrap(0);
  SetImportBMPMulticolor(true);
  SetImportBMPDither(true);
  SetDitherOnPaste(false);
  SetSnapPasteToCells(true);
  SetEllipseFromCorner(false);
  SetAppearance(0);
  SetHoverHighlight(false);
  SetCellNumbers(0);
}

int TOptionsForm::ClearColor() const {
  // No selection is index -1, whose bits are all set, so the mask turns it into 15.
  return cboColor->currentIndex() & 15;
}

void TOptionsForm::SetClearColor(int value) {
  // 259 keeps 3 and selects item 3; -1 becomes 255, which is past the last item and clears the
  // selection.
  const int index = value & 0xFF;
  cboColor->setCurrentIndex(index < cboColor->count() ? index : -1);
}

// Repeats the rule of SetClearColor and ClearColor without a dialog, so a change to either must be
// made here too: 3 gives 3, 16 gives 15 and 259 gives 3.
int TOptionsForm::ClearColorShown(int value) {
  const int index = value & 0xFF;
  return index < 16 ? index : 15;
}

int TOptionsForm::Wrap() const {
  // checkedId is -1 when no button is checked, which is read as 0, wrapping.
  return std::max(0, rgrpCharFocusButtons->checkedId());
}

void TOptionsForm::SetWrap(int value) {
  // Only ids 0 to 2 exist; for any other id button() returns null, so the clamp also protects the
  // call on its result.
  rgrpCharFocusButtons->button(std::clamp(value, 0, 2))->setChecked(true);
}

bool TOptionsForm::QuickPaste() const {
  return chkQuickPaste->isChecked();
}
void TOptionsForm::SetQuickPaste(bool value) {
  chkQuickPaste->setChecked(value);
}
bool TOptionsForm::ImportBMPMulticolor() const {
  return chkImportBMPMulticolor->isChecked();
}
void TOptionsForm::SetImportBMPMulticolor(bool value) {
  chkImportBMPMulticolor->setChecked(value);
}
bool TOptionsForm::ImportBMPDither() const {
  return chkDither->isChecked();
}
void TOptionsForm::SetImportBMPDither(bool value) {
  chkDither->setChecked(value);
}
bool TOptionsForm::DitherOnPaste() const {
  return chkDitherPaste->isChecked();
}

void TOptionsForm::SetDitherOnPaste(bool value) {
  chkDitherPaste->setChecked(value);
}
bool TOptionsForm::SnapPasteToCells() const {
  return chkSnapPaste->isChecked();
}
void TOptionsForm::SetSnapPasteToCells(bool value) {
  chkSnapPaste->setChecked(value);
}

bool TOptionsForm::EllipseFromCorner() const {
  return chkEllipseCorner->isChecked();
}
void TOptionsForm::SetEllipseFromCorner(bool value) {
  chkEllipseCorner->setChecked(value);
}

int TOptionsForm::Appearance() const {
  return cboAppearance->currentIndex();
}
void TOptionsForm::SetAppearance(int value) {
  // Without the check a position outside the list would clear the selection, and Appearance would
  // then return -1.
  if (value >= 0 && value < cboAppearance->count()) cboAppearance->setCurrentIndex(value);
}

bool TOptionsForm::HoverHighlight() const {
  return chkHover->isChecked();
}
void TOptionsForm::SetHoverHighlight(bool value) {
  chkHover->setChecked(value);
}
int TOptionsForm::CellNumbers() const {
  return cboCellNumbers->currentIndex();
}
void TOptionsForm::SetCellNumbers(int value) {
  // Keeps the current choice for a value outside the list, as SetAppearance does.
  if (value >= 0 && value < cboCellNumbers->count()) cboCellNumbers->setCurrentIndex(value);
}

// Reads through the getters, so a cleared color selection is stored as 15 and comes back as item
// 15, not as no selection. A new option needs a field in TSnapshot, a line here and one in
// RestoreSnapshot, or Cancel would leave it changed.
void TOptionsForm::TakeSnapshot() {
  Snapshot.DitherOnPaste = DitherOnPaste();
  Snapshot.ImportBMPDither = ImportBMPDither();
  Snapshot.ImportBMPMulticolor = ImportBMPMulticolor();
  Snapshot.QuickPaste = QuickPaste();
  Snapshot.ClearColor = ClearColor();
  Snapshot.Wrap = Wrap();
  Snapshot.SnapPasteToCells = SnapPasteToCells();
  Snapshot.EllipseFromCorner = EllipseFromCorner();
  Snapshot.Appearance = Appearance();
  Snapshot.HoverHighlight = HoverHighlight();
  Snapshot.CellNumbers = CellNumbers();
}

// The setters do not depend on one another, so their order is free. It needs an earlier
// TakeSnapshot; before that the fields hold only their initial values.
void TOptionsForm::RestoreSnapshot() {
  SetQuickPaste(Snapshot.QuickPaste);
  SetDitherOnPaste(Snapshot.DitherOnPaste);
  SetImportBMPDither(Snapshot.ImportBMPDither);
  SetImportBMPMulticolor(Snapshot.ImportBMPMulticolor);
  SetClearColor(Snapshot.ClearColor);
  SetWrap(Snapshot.Wrap);
  SetSnapPasteToCells(Snapshot.SnapPasteToCells);
  SetEllipseFromCorner(Snapshot.EllipseFromCorner);
  SetAppearance(Snapshot.Appearance);
  SetHoverHighlight(Snapshot.HoverHighlight);
  SetCellNumbers(Snapshot.CellNumbers);
}

void TOptionsForm::showEvent(QShowEvent* event) {
  // Runs on each show, so a later Cancel goes back to the values of that showing and not to those
  // of the first one.
  TakeSnapshot();
  QDialog::showEvent(event);
}
