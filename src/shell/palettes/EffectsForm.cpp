/*
 * Builds the floating window of picture effects and turns its controls into requests for the host.
 * One table describes the commands; the constructor makes an action from each row, and the page
 * builders then look the actions up by name to put buttons on them, so the actions have to exist
 * before the pages. A button click triggers its action, which calls Execute with the row's index;
 * Execute copies the row, adds what the controls hold and hands the request to the host. Whether
 * commands are enabled follows the host's active document, checked again each time the event loop
 * is about to wait.
 */
#include "shell/palettes/EffectsForm.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editing/ActionBuffer.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/DrawnIcon.h"
#include "shell/palettes/EffectIcons.h"
#include "shell/palettes/FloatingWindow.h"

namespace {

// Lies outside TEffectPicture, whose values start at 0. Execute also uses it to tell Free Rotate
// from the two quarter turns.
constexpr int kNoPicture = -1;

// Insert and Delete record the step of their mode: the modes' steps follow the first mode's
// (In Set) in the action table in the order of the modes.
constexpr TUndoAction StepOfMode(TUndoAction inSet, TInsertMode mode) {
  return TUndoAction(int(inSet) + int(mode));
}
// These checks stop the build if the action table or the modes are reordered so that the sum in
// StepOfMode no longer lands on the right step.
static_assert(StepOfMode(uaInsert, imRow) == uaInsertRow);
static_assert(StepOfMode(uaInsert, imInCol) == uaInsertInColumn);
static_assert(StepOfMode(uaDelete, imRow) == uaDeleteRow);
static_assert(StepOfMode(uaDelete, imInCol) == uaDeleteFromColumn);

// One command of the window. The parameters that come from the controls (angle, scale, colour
// slot, insert mode) are filled in when it runs.
struct TCommandRow {
  // Has to begin with "action": AddButton cuts that prefix off to name the button. The host gets
  // the whole name in the request.
  const char* Name;
  const char* Text;  // caption, or the tooltip of a picture button
  int Picture;
  TUndoAction ActionId;  // Insert and Delete: the step of the first mode, In Set
  TEffectKind Kind;
  // One step in the direction of the command: -1 is left or up, +1 is right or down.
  int Dx = 0, Dy = 0;
  bool Wrap = false;
  // Positive turns right, as in the Rotate Right row. Free Rotate leaves it at 0 and takes the
  // angle from its spin box.
  int Degrees = 0;
  // Which way Justify works; Where then gives the place along it, -1 for left or top, 0 for the
  // center, 1 for right or bottom.
  bool Horizontal = true;
  int Where = 0;
};

// A row's index here is also its index in FActions and the number Execute gets. The rows are
// filled by position and may stop early, with the defaults standing for the rest, so a new field
// belongs at the end of the struct. Shift and Wrap share ekShift and differ in the Wrap flag and
// in the step they record.
const TCommandRow kCommands[] = {
    {"actionShiftUp", "Shift Up", epShiftUp, uaShift, ekShift, 0, -1},
    {"actionShiftDown", "Shift Down", epShiftDown, uaShift, ekShift, 0, +1},
    {"actionShiftLeft", "Shift Left", epShiftLeft, uaShift, ekShift, -1, 0},
    {"actionShiftRight", "Shift Right", epShiftRight, uaShift, ekShift, +1, 0},
    {"actionWrapUp", "Wrap Up", epWrapUp, uaWrap, ekShift, 0, -1, true},
    {"actionWrapDown", "Wrap Down", epWrapDown, uaWrap, ekShift, 0, +1, true},
    {"actionWrapLeft", "Wrap Left", epWrapLeft, uaWrap, ekShift, -1, 0, true},
    {"actionWrapRight", "Wrap Right", epWrapRight, uaWrap, ekShift, +1, 0, true},
    {"actionFlipHorizontal", "Flip Horizontal", epFlipHorizontal, uaFlip, ekFlipHorizontal},
    {"actionFlipVertical", "Flip Vertical", epFlipVertical, uaFlip, ekFlipVertical},
    {"actionRotateRight", "Rotate Right", epRotateRight, uaRotate, ekRotate, 0, 0, false, 90},
    {"actionRotateLeft", "Rotate Left", epRotateLeft, uaRotate, ekRotate, 0, 0, false, -90},
    {"actionFreeRotate", "&Rotate", kNoPicture, uaRotate, ekRotate},
    {"actionScale", "&Scale", kNoPicture, uaScale, ekScale},
    {"actionJustifyLeft", "Left", kNoPicture, uaJustify, ekJustify, 0, 0, false, 0, true, -1},
    {"actionJustifyHCenter", "Center", kNoPicture, uaJustify, ekJustify, 0, 0, false, 0, true, 0},
    {"actionJustifyRight", "Right", kNoPicture, uaJustify, ekJustify, 0, 0, false, 0, true, 1},
    {"actionJustifyTop", "Top", kNoPicture, uaJustify, ekJustify, 0, 0, false, 0, false, -1},
    {"actionJustifyVCenter", "Center", kNoPicture, uaJustify, ekJustify, 0, 0, false, 0, false, 0},
    {"actionJustifyBottom", "Bottom", kNoPicture, uaJustify, ekJustify, 0, 0, false, 0, false, 1},
    {"actionInvert", "I&nvert", kNoPicture, uaInvert, ekInvert},
    {"actionClear", "&Clear", kNoPicture, uaClear, ekClear},
    {"actionFill", "&Fill", kNoPicture, uaFillSelection, ekFill},
    {"actionInsert", "&Insert", kNoPicture, uaInsert, ekInsertBlock},
    {"actionDelete", "&Delete", kNoPicture, uaDelete, ekDeleteBlock},
};

// Compares the whole name and returns -1 if there is none. AddButton uses the result as an index
// straight away, so the names given to it must be spelled as in the table.
int FindCommand(const char* name) {
  for (int i = 0; i < int(std::size(kCommands)); ++i)
    if (std::strcmp(kCommands[i].Name, name) == 0) return i;
  return -1;
}

// These are tab indexes, so they must keep the order of the addTab calls in the constructor;
// keyPressEvent compares them with the current tab.
enum { pgGeneral, pgShift, pgRotate, pgScale, pgJustify };

// Takes the nearest button for an index out of range: with five buttons, 7 checks the last one (4)
// and -2 the first. This relies on the ids running from 0 without gaps, as RadioGroup assigns
// them.
void CheckClamped(QButtonGroup* group, int index) {
  const int last = int(group->buttons().size()) - 1;
  group->button(std::clamp(index, 0, last))->setChecked(true);
}

}  // namespace

// Both the host and the color window are kept as references and must outlive this window; the
// color window is asked for its slot only when Fill runs.
TEffectsForm::TEffectsForm(TPaletteHost& host, const TColorForm& colors, QWidget* parent)
    : QWidget(parent, kFloatingWindowFlags), FHost(host), FColors(colors) {
  setObjectName("EffectsForm");
  setWindowTitle("Effects");

  for (int i = 0; i < int(std::size(kCommands)); ++i) {
    const TCommandRow& row = kCommands[i];
    auto* action = new QAction(row.Text, this);
    action->setObjectName(row.Name);
    if (row.Picture != kNoPicture) {
      const auto picture = TEffectPicture(row.Picture);
      // The picture number is captured by value because the drawing happens later, when the icon
      // is first needed, and by then the loop variable is gone.
      action->setIcon(DrawnIcon(kEffectPictureSize, kEffectPictureSize,
                                [picture](QPainter& p) { DrawEffectPicture(p, picture); }));
      action->setToolTip(row.Text);
    }
    // The index is captured by value for the same reason. It stays valid because the table is
    // constant.
    connect(action, &QAction::triggered, this, [this, i] { Execute(i); });
    FActions.append(action);
  }

  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  PageControl->addTab(BuildGeneralPage(), "General");
  PageControl->addTab(BuildShiftPage(), "Shift");
  PageControl->addTab(BuildRotatePage(), "Rotate");
  PageControl->addTab(BuildScalePage(), "Scale");
  PageControl->addTab(BuildJustifyPage(), "Justify");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(PageControl);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The window takes its fixed size now, as the other floating windows do in their constructors.
  // Left to the first show, Qt would size the window after making it, and resizing a made window
  // turns the frame position given by move() into a client-area one: on X11 the window then asks
  // for static gravity, the window manager puts the client area where the frame was meant to go,
  // and the frame position read back at exit lies above and left of the stored one.
  layout->activate();

  SetInsertMode(2);  // "In Row"

  // aboutToBlock is emitted when the event loop has run out of work, so the commands catch up with
  // a document opened or closed without anyone telling this window. There is no dispatcher without
  // an application object, hence the test.
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
            &TEffectsForm::ActionListUpdate);
  // Sets the first state at once, as the event loop may not have gone idle yet.
  ActionListUpdate();
}

// Makes a button that stands for an action: it copies the looks once and follows the enabled state
// from then on. The button has no parent here; the layout the caller adds it to provides one.
QPushButton* TEffectsForm::AddButton(const char* actionName) {
  const int index = FindCommand(actionName);
  QAction* action = FActions[index];
  auto* button = new QPushButton;
  // "actionShiftUp" becomes "btnShiftUp".
  button->setObjectName(QString("btn") + (actionName + std::strlen("action")));
  if (kCommands[index].Picture != kNoPicture) {
    button->setIcon(action->icon());
    button->setIconSize(QSize(kEffectPictureSize, kEffectPictureSize));
    button->setToolTip(action->toolTip());
    button->setFixedSize(30, 28);
  } else {
    // The ampersand stays in the caption, so "&Scale" also gives the button its keyboard shortcut.
    button->setText(action->text());
  }
  // The changed signal reports later changes only, so the present state has to be copied here.
  button->setEnabled(action->isEnabled());
  connect(button, &QPushButton::clicked, action, &QAction::trigger);
  // The button is the context object of the connection, which therefore ends when the button is
  // destroyed, and the lambda can't run on a dead pointer.
  connect(action, &QAction::changed, button,
          [button, action] { button->setEnabled(action->isEnabled()); });
  return button;
}

// Each radio button's id is its position in items, and the rest of the window reads that id as the
// value. The order of the captions is thus part of the meaning: reordering them changes what
// Execute does and what stored options select. The button group is returned through the last
// parameter and belongs to the box.
QWidget* TEffectsForm::RadioGroup(const char* name, const char* caption, const QStringList& items,
                                  int columns, QButtonGroup*& group) {
  auto* box = new QGroupBox(caption);
  box->setObjectName(name);
  group = new QButtonGroup(box);
  group->setObjectName(name);
  auto* grid = new QGridLayout(box);
  // Filled column by column, as a radio group with several columns lists its items.
  const int perColumn = (int(items.size()) + columns - 1) / columns;
  for (int i = 0; i < int(items.size()); ++i) {
    auto* radio = new QRadioButton(items[i]);
    group->addButton(radio, i);
    // Five items in two columns give (5 + 2 - 1) / 2 = 3 rows, so item 3 goes to row 3 % 3 = 0 and
    // column 3 / 3 = 1, the top of the second column.
    grid->addWidget(radio, i % perColumn, i / perColumn);
  }
  // With nothing checked, checkedId() would return -1, which is no valid mode, origin or axis.
  group->button(0)->setChecked(true);
  return box;
}

QWidget* TEffectsForm::BuildGeneralPage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  auto* selection = new QGroupBox("Selection");
  auto* selectionLayout = new QVBoxLayout(selection);
  for (const char* name : {"actionInvert", "actionClear", "actionFill"})
    selectionLayout->addWidget(AddButton(name));
  layout->addWidget(selection);

  auto* insert = new QGroupBox("Insert / Delete");
  auto* insertLayout = new QHBoxLayout(insert);
  // InsertMode() casts the checked position to TInsertMode, so these captions must keep the order
  // of that enumeration.
  insertLayout->addWidget(
      RadioGroup("rgrpInsert", "", {"In Set", "Row", "In Row", "Column", "In Col"}, 2, rgrpInsert));
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(AddButton("actionInsert"));
  buttons->addWidget(AddButton("actionDelete"));
  buttons->addStretch();
  insertLayout->addLayout(buttons);
  layout->addWidget(insert);
  return page;
}

QWidget* TEffectsForm::BuildShiftPage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  // Each group is a cross of four buttons, in the order Up, Right, Left, Down for Shift and Left,
  // Up, Right, Down for Wrap.
  struct TPlace {
    const char* Action;
    int Row, Column;
  };
  const TPlace shift[] = {{"actionShiftUp", 0, 1},
                          {"actionShiftRight", 1, 2},
                          {"actionShiftLeft", 1, 0},
                          {"actionShiftDown", 2, 1}};
  const TPlace wrap[] = {{"actionWrapLeft", 1, 0},
                         {"actionWrapUp", 0, 1},
                         {"actionWrapRight", 1, 2},
                         {"actionWrapDown", 2, 1}};
  for (auto [caption, places] : {std::pair{"Shift", shift}, std::pair{"Wrap", wrap}}) {
    auto* group = new QGroupBox(caption);
    auto* grid = new QGridLayout(group);
    // The pair holds the array as a plain pointer, so its length is lost and the count is written
    // out; both arrays must have four entries.
    for (int i = 0; i < 4; ++i)
      grid->addWidget(AddButton(places[i].Action), places[i].Row, places[i].Column);
    layout->addWidget(group);
  }
  return page;
}

QWidget* TEffectsForm::BuildRotatePage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  auto* flip = new QGroupBox("Flip");
  auto* flipLayout = new QVBoxLayout(flip);
  flipLayout->addWidget(AddButton("actionFlipHorizontal"));
  flipLayout->addWidget(AddButton("actionFlipVertical"));
  layout->addWidget(flip);

  auto* rotate = new QGroupBox("Rotate 90");
  auto* rotateLayout = new QVBoxLayout(rotate);
  rotateLayout->addWidget(AddButton("actionRotateLeft"));
  rotateLayout->addWidget(AddButton("actionRotateRight"));
  layout->addWidget(rotate);

  auto* free = new QGroupBox("Free Rotate");
  auto* freeLayout = new QVBoxLayout(free);
  spinFreeRotate = new QSpinBox;
  spinFreeRotate->setObjectName("spinFreeRotate");
  spinFreeRotate->setRange(-360, 360);
  spinFreeRotate->setValue(0);
  freeLayout->addWidget(spinFreeRotate);
  btnFreeRotate = AddButton("actionFreeRotate");
  // Return presses a default button by itself only inside a QDialog. This window is a plain
  // QWidget, so keyPressEvent does the click, here and on the Scale page.
  btnFreeRotate->setDefault(true);
  freeLayout->addWidget(btnFreeRotate);
  layout->addWidget(free);
  return page;
}

QWidget* TEffectsForm::BuildScalePage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  // Execute compares the position with 0 to choose the upper left origin.
  layout->addWidget(RadioGroup("rgrpOrigin", "Origin", {"Upper Left", "Center"}, 1, rgrpOrigin));

  auto* middle = new QVBoxLayout;
  auto* ratio = new QHBoxLayout;
  spinScaleNum = new QSpinBox;
  spinScaleNum->setObjectName("spinScaleNum");
  spinScaleDenom = new QSpinBox;
  spinScaleDenom->setObjectName("spinScaleDenom");
  for (QSpinBox* spin : {spinScaleNum, spinScaleDenom}) {
    // The lower limit of 1 keeps zero out of the denominator that Execute divides by.
    spin->setRange(1, 100);
    spin->setValue(1);
  }
  ratio->addWidget(spinScaleNum);
  ratio->addWidget(new QLabel(":"));
  ratio->addWidget(spinScaleDenom);
  middle->addLayout(ratio);
  btnScale = AddButton("actionScale");
  btnScale->setDefault(true);
  middle->addWidget(btnScale);
  middle->addStretch();
  layout->addLayout(middle);

  // Execute reads the positions as 0 for both axes, 1 for X only and 2 for Y only.
  layout->addWidget(RadioGroup("rgrpAxis", "Axis", {"X and Y", "X only", "Y only"}, 1, rgrpAxis));
  return page;
}

QWidget* TEffectsForm::BuildJustifyPage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  const char* const horizontal[] = {"actionJustifyLeft", "actionJustifyHCenter",
                                    "actionJustifyRight"};
  const char* const vertical[] = {"actionJustifyTop", "actionJustifyVCenter",
                                  "actionJustifyBottom"};
  for (auto [caption, names] :
       {std::pair{"Horizontal", horizontal}, std::pair{"Vertical", vertical}}) {
    auto* group = new QGroupBox(caption);
    auto* column = new QVBoxLayout(group);
    // The count is fixed at three because the names arrive as a plain pointer, as on the Shift
    // page.
    for (int i = 0; i < 3; ++i) column->addWidget(AddButton(names[i]));
    layout->addWidget(group);
  }
  return page;
}

// Runs each time the event loop goes idle. That stays cheap because an action emits changed, and
// so touches its button, only when its enabled state really differs.
void TEffectsForm::ActionListUpdate() {
  const bool enabled = FHost.HasActiveChild();
  for (QAction* action : FActions) action->setEnabled(enabled);
}

void TEffectsForm::Execute(int command) {
  // The actions are only brought up to date when the event loop goes idle, so a trigger may come
  // after the last document has closed.
  if (!FHost.HasActiveChild()) return;
  const TCommandRow& row = kCommands[command];
  TEffectRequest request;
  request.Command = row.Name;
  request.ActionId = row.ActionId;
  request.Kind = row.Kind;
  request.Dx = row.Dx;
  request.Dy = row.Dy;
  request.Wrap = row.Wrap;
  request.Degrees = row.Degrees;
  request.Horizontal = row.Horizontal;
  request.Where = row.Where;

  // Only Free Rotate is a rotation without a picture; the quarter turns keep the 90 or -90 from
  // their rows.
  if (row.Kind == ekRotate && row.Picture == kNoPicture) {
    // A whole turn or none leaves the picture as it is: nothing to do and nothing to undo.
    request.Degrees = FreeRotate();
    if (request.Degrees == 0 || std::abs(request.Degrees) == 360) return;
  } else if (row.Kind == ekScale) {
    const int n = ScaleNum(), d = ScaleDenom();
    // Equal numbers, such as 3 : 3, mean a factor of 1, which would change nothing, so no request
    // is sent and no undo step can arise from it.
    if (n == d) return;
    request.UpperLeftOrigin = ScaleOrigin() == 0;
    // Each axis is switched off by the other one's "only" choice: with X only (1), ScaleX is true
    // and ScaleY false; with X and Y (0), both are true.
    request.ScaleX = ScaleAxis() != 2;
    request.ScaleY = ScaleAxis() != 1;
    // 3 : 2 gives 1.5 and 1 : 4 gives 0.25. Without the conversion to double the integer division
    // would drop the fraction.
    request.Factor = double(n) / double(d);
  } else if (row.Kind == ekFill) {
    // Read at the moment of the command, so Fill uses the swatch selected now, in the document's
    // numbering: the $D021 swatch gives 0.
    request.ColorSlot = FColors.CurrentColorSlot();
  } else if (row.Kind == ekInsertBlock || row.Kind == ekDeleteBlock) {
    request.Mode = InsertMode();
    // Replaces the step copied from the row, which is the one for In Set: Insert with mode imRow
    // records uaInsertRow.
    request.ActionId = StepOfMode(row.ActionId, request.Mode);
  }
  FHost.RunEffect(request);
}

// Return in a spin box first takes in the typed text and is then passed on to the window, so the
// command runs with the number just entered. On tabs other than Rotate and Scale the key gets the
// usual handling.
void TEffectsForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    QPushButton* target = nullptr;
    if (PageControl->currentIndex() == pgRotate) target = btnFreeRotate;
    if (PageControl->currentIndex() == pgScale) target = btnScale;
    if (target) {
      target->click();  // does nothing while the command is disabled
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

int TEffectsForm::ActivePage() const {
  return PageControl->currentIndex();
}
void TEffectsForm::SetActivePage(int page) {
  PageControl->setCurrentIndex(std::clamp(page, 0, kEffectsPageCount - 1));
}
int TEffectsForm::FreeRotate() const {
  return spinFreeRotate->value();
}
// The spin box limits the value to -360..360 itself, so callers needn't check it.
void TEffectsForm::SetFreeRotate(int degrees) {
  spinFreeRotate->setValue(degrees);
}
int TEffectsForm::ScaleNum() const {
  return spinScaleNum->value();
}
void TEffectsForm::SetScaleNum(int value) {
  spinScaleNum->setValue(value);
}
int TEffectsForm::ScaleDenom() const {
  return spinScaleDenom->value();
}
// Limited to 1..100 by the spin box, so a stored 0 becomes 1.
void TEffectsForm::SetScaleDenom(int value) {
  spinScaleDenom->setValue(value);
}
TInsertMode TEffectsForm::InsertMode() const {
  return TInsertMode(rgrpInsert->checkedId());
}
void TEffectsForm::SetInsertMode(int mode) {
  CheckClamped(rgrpInsert, mode);
}
int TEffectsForm::ScaleOrigin() const {
  return rgrpOrigin->checkedId();
}
void TEffectsForm::SetScaleOrigin(int origin) {
  CheckClamped(rgrpOrigin, origin);
}
int TEffectsForm::ScaleAxis() const {
  return rgrpAxis->checkedId();
}
void TEffectsForm::SetScaleAxis(int axis) {
  CheckClamped(rgrpAxis, axis);
}

// Filled by position, so the order here must match the order of the fields in TEffectsOptions.
TEffectsOptions TEffectsForm::Options() const {
  return {ActivePage(), FreeRotate(), InsertMode(), ScaleOrigin(),
          ScaleAxis(),  ScaleNum(),   ScaleDenom()};
}

// Restores what Options() returned. Each value goes through a setter that limits it to its
// control's range, so odd stored values end at the nearest allowed one. Only the controls change;
// no effect runs.
void TEffectsForm::SetOptions(const TEffectsOptions& e) {
  SetActivePage(e.ActivePage);
  SetFreeRotate(e.FreeRotate);
  SetInsertMode(e.InsertMode);
  SetScaleOrigin(e.ScaleOrigin);
  SetScaleAxis(e.ScaleAxis);
  SetScaleNum(e.ScaleNum);
  SetScaleDenom(e.ScaleDenom);
}
