/*
 * Builds the tools window from two tables, one of tools and one of option controls, and turns its
 * widgets' values into one TToolOptions record and back. A tab click only changes the page; the
 * page change calls SelectTool, which code also calls directly, so tab, page and current tool stay
 * in step. The widgets hold the option values: the accessors go straight to them, while Options()
 * keeps a copy that a control's change signal marks stale. BuildPages must run before an option is
 * read or written, since it fills the FControls array that Spin and List look in.
 */
#include "shell/palettes/ToolForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include "shell/palettes/DrawnIcon.h"
#include "shell/palettes/FloatingWindow.h"
#include "shell/palettes/ToolIcons.h"

namespace {

// Client area and the parts of it: two rows of tab buttons, the page, and the priority group.
constexpr int kClientWidth = 225;
constexpr int kClientHeight = 175;
constexpr int kTabSize = 28;
// Eight tabs take 224 of the 225 pixels of width. The page starts below the second row, so there
// is room for 16 tools at most.
constexpr int kTabsPerRow = 8;
constexpr int kPageTop = 2 * kTabSize + 2;
constexpr int kPriorityHeight = 46;
// The tabs take 2 * 28 + 2 = 58 pixels and the priority group 46, which leaves 175 - 46 - 58 = 71
// for the page. Its second option row ends at 32 + 22 = 54, so it fits.
constexpr int kPageHeight = kClientHeight - kPriorityHeight - kPageTop;

// Option rows on a page: the title on the left, label and control to the right of it.
constexpr int kLabelLeft = 92;
constexpr int kControlLeft = 130;
constexpr int kControlWidth = kClientWidth - kControlLeft - 4;
// A page has room for two options: the place of an option in its tool's row indexes this array.
constexpr int kRowTop[2] = {4, 32};

// An item's index is cast straight to TBrushShape, so the items must stay in the order of that
// enum.
const QStringList kBrushShapes = {"Round",       "Square",          "Left-Slash",
                                  "Right-Slash", "Horizontal Line", "Vertical Line"};
const QStringList kBoxTypes = {"Rectangle", "Square"};
const QStringList kEllipseTypes = {"Ellipse", "Circle"};
const QStringList kPolygonTypes = {"Polygon", "Polyline"};
// The index is the TPaintPriority value, so this order is tied to the enum too.
const QStringList kPriorities = {"Normal", "Background", "Foreground", "XOR"};

// The control of each option a page can show: a list where Items is set, else a spin edit; and
// the field of TToolOptions it reads and writes: a number (the spin's value or the list's index),
// or a flag that is true where the list shows item TrueItem.
struct TOptionControl {
  const char* Label;
  const char* Name;
  // Null means a spin edit. Such a row must set Number, which Options and SetOptions then use
  // without a test.
  const QStringList* Items;
  int Min, Max, Value;
  // On a list, null here means that the option is a flag and Flag is used instead.
  int32_t TToolOptions::*Number;
  bool TToolOptions::*Flag;
  // Matters only with Flag. The list needs exactly two items, because SetOptions picks the other
  // one as 1 - TrueItem: PolygonClosed has TrueItem 0, so false selects item 1, "Polyline".
  int TrueItem;
};

using T = TToolOptions;

// clang-format off
const TOptionControl kOptionControls[kToolOptionCount] = {
    {},  // None
    {"Width", "spinFreeDrawSize", nullptr, 1, 8, 1, &T::FreeDrawSize, nullptr, 0},
    {"Style", "cboFreeDrawStyle", &kBrushShapes, 0, 0, 0, &T::FreeDrawStyle, nullptr, 0},
    {"Size", "spinSprayPaintSize", nullptr, 1, 20, 6, &T::SprayPaintSize, nullptr, 0},
    {"Flow", "spinSprayPaintFlow", nullptr, 1, 100, 25, &T::SprayPaintFlow, nullptr, 0},
    {"Width", "spinLineSize", nullptr, 1, 8, 1, &T::LineSize, nullptr, 0},
    {"Style", "cboLineStyle", &kBrushShapes, 0, 0, 0, &T::LineStyle, nullptr, 0},
    {"Width", "spinBoxSize", nullptr, 1, 8, 1, &T::BoxSize, nullptr, 0},
    {"Type", "cboBoxType", &kBoxTypes, 0, 0, 0, nullptr, &T::Square, 1},
    {"Type", "cboFilledBoxType", &kBoxTypes, 0, 0, 0, nullptr, &T::FilledSquare, 1},
    {"Width", "spinEllipseSize", nullptr, 1, 8, 1, &T::EllipseSize, nullptr, 0},
    {"Type", "cboEllipseType", &kEllipseTypes, 0, 0, 0, nullptr, &T::Circle, 1},
    {"Type", "cboFilledEllipseType", &kEllipseTypes, 0, 0, 0, nullptr, &T::FilledCircle, 1},
    {"Width", "spinPolygonSize", nullptr, 1, 8, 1, &T::PolygonSize, nullptr, 0},
    {"Type", "cboPolygonType", &kPolygonTypes, 0, 0, 0, nullptr, &T::PolygonClosed, 0},
    {"Width", "spinPushBrushSize", nullptr, 1, 8, 1, &T::PushBrushSize, nullptr, 0},
    {"Style", "cboPushBrushStyle", &kBrushShapes, 0, 0, 0, &T::PushBrushStyle, nullptr, 0},
};
// clang-format on

void SetListIndex(QComboBox* list, int index) {
  // Given an index outside the list, setCurrentIndex would clear the choice and the getters would
  // then read -1. With this test the old choice stays.
  if (index >= 0 && index < list->count()) list->setCurrentIndex(index);
}

}  // namespace

TToolForm::TToolForm(QWidget* parent) : QWidget(parent, kFloatingWindowFlags) {
  setObjectName("ToolForm");
  setWindowTitle("Tools");
  setFixedSize(kClientWidth, kClientHeight);

  FTabs = new QButtonGroup(this);
  // Checking one tab unchecks the other, and a click on the checked tab can't clear it.
  FTabs->setExclusive(true);
  for (const TToolRow& row : ToolTable()) {
    const int id = row.Id;
    auto* tab = new QToolButton(this);
    tab->setObjectName(QString("btnTool%1").arg(id));
    tab->setCheckable(true);
    tab->setAutoRaise(true);
    // Keeps a click on a tab from taking the keyboard focus away from an option control.
    tab->setFocusPolicy(Qt::NoFocus);
    tab->setIcon(DrawnIcon(kToolIconSize, kToolIconSize, row.Icon));
    tab->setIconSize(QSize(kToolIconSize, kToolIconSize));
    // Tool 12, for example, lands in column 4 of the second row, at x = 112, y = 28.
    tab->setGeometry((id % kTabsPerRow) * kTabSize, (id / kTabsPerRow) * kTabSize, kTabSize,
                     kTabSize);
    if (row.Hint) tab->setToolTip(row.Hint);
    FTabs->addButton(tab, id);
  }
  // A tab click shows its page; the page change is what selects the tool.
  connect(FTabs, &QButtonGroup::idClicked, this, [this](int id) { FPages->setCurrentIndex(id); });

  FPages = new QStackedWidget(this);
  FPages->setObjectName("PageControl");
  FPages->setGeometry(0, kPageTop, kClientWidth, kPageHeight);
  BuildPages();
  // Connected only after BuildPages: a stack makes its first added page current and emits
  // currentChanged, which would otherwise run SelectTool while the pages are still being built.
  connect(FPages, &QStackedWidget::currentChanged, this, &TToolForm::SelectTool);

  auto* priority = new QGroupBox("Paint Operation Priority", this);
  priority->setObjectName("grpPriority");
  priority->setGeometry(2, kClientHeight - kPriorityHeight, kClientWidth - 4, kPriorityHeight - 2);
  cboLayer = new QComboBox(priority);
  cboLayer->setObjectName("cboLayer");
  cboLayer->addItems(kPriorities);
  cboLayer->setGeometry(8, 18, kClientWidth - 20, 22);
  connect(cboLayer, &QComboBox::currentIndexChanged, this, [this] { FOptionsKnown = false; });

  FTabs->button(0)->setChecked(true);
  SelectTool(0);
  SetFreeDrawStyle(bsRound);
  SetLineStyle(bsRound);
  SetPushBrushStyle(bsRound);
  SetPaintPriority(ppNormal);
  SetSquare(false);
  SetFilledSquare(false);
  SetCircle(false);
  SetFilledCircle(false);
  SetPolygonClosed(true);
}

void TToolForm::BuildPages() {
  for (const TToolRow& row : ToolTable()) {
    auto* page = new QWidget(FPages);
    page->setObjectName(QString("pageTool%1").arg(row.Id));
    auto* title = new QLabel(row.Title, page);
    title->setObjectName("lblTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    title->setGeometry(6, 6, kLabelLeft - 8, kPageHeight - 8);
    // A page's index is its position in the tool table, while SelectTool shows a page by tool id,
    // so the rows must be in id order without gaps.
    FPages->addWidget(page);
    for (int place = 0; place < int(row.Options.size()); ++place) {
      const TToolOption option = row.Options[size_t(place)];
      // None still uses up its place, so an option that follows it goes on the second row.
      if (option == TToolOption::None) continue;
      const TOptionControl& c = kOptionControls[size_t(option)];
      // Each option belongs in one tool row: a second row naming it would replace this pointer and
      // the accessors would lose the first control. An option in no row would leave it null, and
      // Options() visits them all.
      FControls[size_t(option)] =
          c.Items ? static_cast<QWidget*>(AddList(page, place, c.Label, c.Name, *c.Items))
                  : AddSpin(page, place, c.Label, c.Name, c.Min, c.Max, c.Value);
    }
  }
}

// Looks only at the first option in the current tool's row, so a spin edit in second place is not
// stepped.
std::pair<QString, int> TToolForm::StepCurrentWidth(int delta) {
  const TToolOption first = ToolRow(FCurrentTool).Options[0];
  const TOptionControl& c = kOptionControls[size_t(first)];
  // The None test is needed as well: its table row is empty, and a null Items alone would pass for
  // a spin edit.
  if (first == TToolOption::None || c.Items) return {};
  QSpinBox* spin = Spin(first);
  // The spin edit clamps the sum, so the result is read back from it: a line width of 8 stepped by
  // 1 stays 8, and 8 is returned.
  spin->setValue(spin->value() + delta);
  return {QString("%1 %2").arg(ToolRow(FCurrentTool).Name, c.Label), spin->value()};
}

// The cast is unchecked, so the option's row in kOptionControls must have no Items; List needs the
// opposite.
QSpinBox* TToolForm::Spin(TToolOption option) const {
  return static_cast<QSpinBox*>(FControls[size_t(option)]);
}

QComboBox* TToolForm::List(TToolOption option) const {
  return static_cast<QComboBox*>(FControls[size_t(option)]);
}

QSpinBox* TToolForm::AddSpin(QWidget* page, int row, const char* label, const char* name, int min,
                             int max, int value) {
  auto* caption = new QLabel(label, page);
  caption->setGeometry(kLabelLeft, kRowTop[row], kControlLeft - kLabelLeft, 22);
  auto* spin = new QSpinBox(page);
  spin->setObjectName(name);
  // The range goes before the value, because setValue clamps to the range in force at that moment,
  // 0 to 99 in a new spin box.
  spin->setRange(min, max);
  spin->setValue(value);
  spin->setGeometry(kControlLeft, kRowTop[row], 56, 22);
  caption->setBuddy(spin);
  // Sent only when the value really changes, so writing the same number again keeps the copy in
  // Options() good.
  connect(spin, &QSpinBox::valueChanged, this, [this] { FOptionsKnown = false; });
  return spin;
}

QComboBox* TToolForm::AddList(QWidget* page, int row, const char* label, const char* name,
                              const QStringList& items) {
  auto* caption = new QLabel(label, page);
  caption->setGeometry(kLabelLeft, kRowTop[row], kControlLeft - kLabelLeft, 22);
  auto* list = new QComboBox(page);
  list->setObjectName(name);
  // Filling an empty combo box selects its first item, which is why the lists need no default from
  // the table.
  list->addItems(items);
  list->setGeometry(kControlLeft, kRowTop[row], kControlWidth, 22);
  caption->setBuddy(list);
  connect(list, &QComboBox::currentIndexChanged, this, [this] { FOptionsKnown = false; });
  return list;
}

void TToolForm::SelectTool(int id) {
  if (id < 0 || id >= kToolCount) return;
  const bool changed = id != FCurrentTool;
  // The tool is recorded before the page is shown. In the other order, going from 0 to 7, the
  // nested call would already make 7 current, and this line would then store 7 as the last tool
  // instead of 0.
  if (changed) FLastTool = FCurrentTool;
  FCurrentTool = TToolId(id);
  // Showing the page re-enters here through currentChanged; by then the tool is already id.
  if (FPages->currentIndex() != id) FPages->setCurrentIndex(id);
  // Checking a tab from code does not emit idClicked, so this starts no new round.
  FTabs->button(id)->setChecked(true);
  // The nested call finds the tool unchanged and stays silent, so a change is announced once,
  // after page and tab have followed.
  if (changed) emit CurrentToolChanged(id);
}

void TToolForm::SelectLastTool() {
  SelectTool(FLastTool);
}

int TToolForm::FreeDrawSize() const {
  return Spin(TToolOption::FreeDrawSize)->value();
}
void TToolForm::SetFreeDrawSize(int value) {
  Spin(TToolOption::FreeDrawSize)->setValue(value);
}
TBrushShape TToolForm::FreeDrawStyle() const {
  return TBrushShape(List(TToolOption::FreeDrawStyle)->currentIndex());
}
void TToolForm::SetFreeDrawStyle(int shape) {
  SetListIndex(List(TToolOption::FreeDrawStyle), shape);
}
int TToolForm::LineSize() const {
  return Spin(TToolOption::LineSize)->value();
}
void TToolForm::SetLineSize(int value) {
  Spin(TToolOption::LineSize)->setValue(value);
}
TBrushShape TToolForm::LineStyle() const {
  return TBrushShape(List(TToolOption::LineStyle)->currentIndex());
}
void TToolForm::SetLineStyle(int shape) {
  SetListIndex(List(TToolOption::LineStyle), shape);
}
int TToolForm::SprayPaintSize() const {
  return Spin(TToolOption::SprayPaintSize)->value();
}
void TToolForm::SetSprayPaintSize(int value) {
  Spin(TToolOption::SprayPaintSize)->setValue(value);
}
int TToolForm::SprayPaintFlow() const {
  return Spin(TToolOption::SprayPaintFlow)->value();
}
void TToolForm::SetSprayPaintFlow(int value) {
  Spin(TToolOption::SprayPaintFlow)->setValue(value);
}
int TToolForm::BoxSize() const {
  return Spin(TToolOption::BoxSize)->value();
}
void TToolForm::SetBoxSize(int value) {
  Spin(TToolOption::BoxSize)->setValue(value);
}
// Item 1 is the true one here, as TrueItem says in the option table; the flag accessors and the
// table must agree.
bool TToolForm::Square() const {
  return List(TToolOption::BoxType)->currentIndex() == 1;
}
void TToolForm::SetSquare(bool value) {
  List(TToolOption::BoxType)->setCurrentIndex(value ? 1 : 0);
}
bool TToolForm::FilledSquare() const {
  return List(TToolOption::FilledBoxType)->currentIndex() == 1;
}
void TToolForm::SetFilledSquare(bool value) {
  List(TToolOption::FilledBoxType)->setCurrentIndex(value ? 1 : 0);
}
int TToolForm::EllipseSize() const {
  return Spin(TToolOption::EllipseSize)->value();
}
void TToolForm::SetEllipseSize(int value) {
  Spin(TToolOption::EllipseSize)->setValue(value);
}
bool TToolForm::Circle() const {
  return List(TToolOption::EllipseType)->currentIndex() == 1;
}
void TToolForm::SetCircle(bool value) {
  List(TToolOption::EllipseType)->setCurrentIndex(value ? 1 : 0);
}
bool TToolForm::FilledCircle() const {
  return List(TToolOption::FilledEllipseType)->currentIndex() == 1;
}
void TToolForm::SetFilledCircle(bool value) {
  List(TToolOption::FilledEllipseType)->setCurrentIndex(value ? 1 : 0);
}
int TToolForm::PolygonSize() const {
  return Spin(TToolOption::PolygonSize)->value();
}
void TToolForm::SetPolygonSize(int value) {
  Spin(TToolOption::PolygonSize)->setValue(value);
}
// Reversed against the other flags: the first item, "Polygon", means true.
bool TToolForm::PolygonClosed() const {
  return List(TToolOption::PolygonType)->currentIndex() == 0;
}
void TToolForm::SetPolygonClosed(bool value) {
  List(TToolOption::PolygonType)->setCurrentIndex(value ? 0 : 1);
}
int TToolForm::PushBrushSize() const {
  return Spin(TToolOption::PushBrushSize)->value();
}
void TToolForm::SetPushBrushSize(int value) {
  Spin(TToolOption::PushBrushSize)->setValue(value);
}
TBrushShape TToolForm::PushBrushStyle() const {
  return TBrushShape(List(TToolOption::PushBrushStyle)->currentIndex());
}
void TToolForm::SetPushBrushStyle(int shape) {
  SetListIndex(List(TToolOption::PushBrushStyle), shape);
}
TPaintPriority TToolForm::PaintPriority() const {
  return TPaintPriority(cboLayer->currentIndex());
}
void TToolForm::SetPaintPriority(int priority) {
  SetListIndex(cboLayer, priority);
}

TToolOptions TToolForm::Options() const {
  // Every press takes the options; they are read from the controls again only after one of
  // them changed.
  TToolOptions& t = FOptions;
  // Set before the early return, because changing the tool does not clear FOptionsKnown.
  t.Selected = CurrentTool();
  if (FOptionsKnown) return t;
  FOptionsKnown = true;
  // Starts at 1 because the None row has neither a control nor a field to write to.
  for (int i = 1; i < kToolOptionCount; ++i) {
    const TOptionControl& c = kOptionControls[i];
    const TToolOption option = TToolOption(i);
    if (!c.Items)
      t.*c.Number = Spin(option)->value();
    else if (c.Number)
      t.*c.Number = List(option)->currentIndex();
    else
      t.*c.Flag = List(option)->currentIndex() == c.TrueItem;
  }
  // The priority list belongs to no tool and is not in FControls, so the loop does not reach it.
  t.PaintPriority = PaintPriority();
  return t;
}

void TToolForm::SetOptions(const TToolOptions& t) {
  // If the tool changes, CurrentToolChanged goes out here, before the controls below take their
  // new values; a directly connected listener still reads the old options.
  SelectTool(t.Selected);
  // Values that don't fit are handled by the controls: a spin edit clamps its number, and a list
  // index outside the list leaves the old choice.
  for (int i = 1; i < kToolOptionCount; ++i) {
    const TOptionControl& c = kOptionControls[i];
    const TToolOption option = TToolOption(i);
    if (!c.Items)
      Spin(option)->setValue(t.*c.Number);
    else if (c.Number)
      SetListIndex(List(option), t.*c.Number);
    else
      List(option)->setCurrentIndex(t.*c.Flag ? c.TrueItem : 1 - c.TrueItem);
  }
}
