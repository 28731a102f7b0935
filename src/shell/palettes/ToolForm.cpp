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
constexpr int kTabsPerRow = 8;
constexpr int kPageTop = 2 * kTabSize + 2;
constexpr int kPriorityHeight = 46;
constexpr int kPageHeight = kClientHeight - kPriorityHeight - kPageTop;

// Option rows on a page: the title on the left, label and control to the right of it.
constexpr int kLabelLeft = 92;
constexpr int kControlLeft = 130;
constexpr int kControlWidth = kClientWidth - kControlLeft - 4;
constexpr int kRowTop[2] = {4, 32};

struct TToolInfo {
  const char* Tooltip;  // nullptr: the tab has none
  const char* Title;
};

constexpr TToolInfo kTools[kToolCount] = {
    {"Arrow", "Focus"},
    {"Select", "Select"},
    {"Pen", "Pen"},
    {"Brush", "Brush"},
    {"Color Replacer", "Color Replacer"},
    {"Spray Paint", "Spray Paint"},
    {nullptr, "Line"},
    {"Flood Fill", "Flood Fill"},
    {"Box", "Box"},
    {"Filled Box", "Filled Box"},
    {"Ellipse", "Ellipse"},
    {"Filled Ellipse", "Filled Ellipse"},
    {"Polygon", "Polygon"},
    {"Push Brush", "Push Brush"},
};

const QStringList kBrushShapes = {"Round",       "Square",          "Left-Slash",
                                  "Right-Slash", "Horizontal Line", "Vertical Line"};
const QStringList kBoxTypes = {"Rectangle", "Square"};
const QStringList kEllipseTypes = {"Ellipse", "Circle"};
const QStringList kPolygonTypes = {"Polygon", "Polyline"};
const QStringList kPriorities = {"Normal", "Background", "Foreground", "XOR"};

void SetListIndex(QComboBox* list, int index) {
  if (index >= 0 && index < list->count()) list->setCurrentIndex(index);
}

}  // namespace

TToolForm::TToolForm(QWidget* parent) : QWidget(parent, kFloatingWindowFlags) {
  setObjectName("ToolForm");
  setWindowTitle("Tools");
  setFixedSize(kClientWidth, kClientHeight);

  FTabs = new QButtonGroup(this);
  FTabs->setExclusive(true);
  for (int id = 0; id < kToolCount; ++id) {
    auto* tab = new QToolButton(this);
    tab->setObjectName(QString("btnTool%1").arg(id));
    tab->setCheckable(true);
    tab->setAutoRaise(true);
    tab->setFocusPolicy(Qt::NoFocus);
    tab->setIcon(DrawnIcon(kToolIconSize, kToolIconSize,
                           [id](QPainter& painter) { DrawToolIcon(painter, id); }));
    tab->setIconSize(QSize(kToolIconSize, kToolIconSize));
    tab->setGeometry((id % kTabsPerRow) * kTabSize, (id / kTabsPerRow) * kTabSize, kTabSize,
                     kTabSize);
    if (kTools[id].Tooltip) tab->setToolTip(kTools[id].Tooltip);
    FTabs->addButton(tab, id);
  }
  // A tab click shows its page; the page change is what selects the tool.
  connect(FTabs, &QButtonGroup::idClicked, this, [this](int id) { FPages->setCurrentIndex(id); });

  FPages = new QStackedWidget(this);
  FPages->setObjectName("PageControl");
  FPages->setGeometry(0, kPageTop, kClientWidth, kPageHeight);
  BuildPages();
  connect(FPages, &QStackedWidget::currentChanged, this, &TToolForm::SelectTool);

  auto* priority = new QGroupBox("Paint Operation Priority", this);
  priority->setObjectName("grpPriority");
  priority->setGeometry(2, kClientHeight - kPriorityHeight, kClientWidth - 4, kPriorityHeight - 2);
  cboLayer = new QComboBox(priority);
  cboLayer->setObjectName("cboLayer");
  cboLayer->addItems(kPriorities);
  cboLayer->setGeometry(8, 18, kClientWidth - 20, 22);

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
  QWidget* pages[kToolCount];
  for (int id = 0; id < kToolCount; ++id) {
    pages[id] = new QWidget(FPages);
    pages[id]->setObjectName(QString("pageTool%1").arg(id));
    auto* title = new QLabel(kTools[id].Title, pages[id]);
    title->setObjectName("lblTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    title->setGeometry(6, 6, kLabelLeft - 8, kPageHeight - 8);
    FPages->addWidget(pages[id]);
  }

  spinFreeDrawSize = AddSpin(pages[3], 0, "Width", "spinFreeDrawSize", 1, 8, 1);
  cboFreeDrawStyle = AddList(pages[3], 1, "Style", "cboFreeDrawStyle", kBrushShapes);
  spinSprayPaintSize = AddSpin(pages[5], 0, "Size", "spinSprayPaintSize", 1, 20, 6);
  spinSprayPaintFlow = AddSpin(pages[5], 1, "Flow", "spinSprayPaintFlow", 1, 100, 25);
  spinLineSize = AddSpin(pages[6], 0, "Width", "spinLineSize", 1, 8, 1);
  cboLineStyle = AddList(pages[6], 1, "Style", "cboLineStyle", kBrushShapes);
  spinBoxSize = AddSpin(pages[8], 0, "Width", "spinBoxSize", 1, 8, 1);
  cboBoxType = AddList(pages[8], 1, "Type", "cboBoxType", kBoxTypes);
  cboFilledBoxType = AddList(pages[9], 0, "Type", "cboFilledBoxType", kBoxTypes);
  spinEllipseSize = AddSpin(pages[10], 0, "Width", "spinEllipseSize", 1, 8, 1);
  cboEllipseType = AddList(pages[10], 1, "Type", "cboEllipseType", kEllipseTypes);
  cboFilledEllipseType = AddList(pages[11], 0, "Type", "cboFilledEllipseType", kEllipseTypes);
  spinPolygonSize = AddSpin(pages[12], 0, "Width", "spinPolygonSize", 1, 8, 1);
  cboPolygonType = AddList(pages[12], 1, "Type", "cboPolygonType", kPolygonTypes);
  spinPushBrushSize = AddSpin(pages[13], 0, "Width", "spinPushBrushSize", 1, 8, 1);
  cboPushBrushStyle = AddList(pages[13], 1, "Style", "cboPushBrushStyle", kBrushShapes);
}

QSpinBox* TToolForm::AddSpin(QWidget* page, int row, const char* label, const char* name, int min,
                             int max, int value) {
  auto* caption = new QLabel(label, page);
  caption->setGeometry(kLabelLeft, kRowTop[row], kControlLeft - kLabelLeft, 22);
  auto* spin = new QSpinBox(page);
  spin->setObjectName(name);
  spin->setRange(min, max);
  spin->setValue(value);
  spin->setGeometry(kControlLeft, kRowTop[row], 56, 22);
  caption->setBuddy(spin);
  return spin;
}

QComboBox* TToolForm::AddList(QWidget* page, int row, const char* label, const char* name,
                              const QStringList& items) {
  auto* caption = new QLabel(label, page);
  caption->setGeometry(kLabelLeft, kRowTop[row], kControlLeft - kLabelLeft, 22);
  auto* list = new QComboBox(page);
  list->setObjectName(name);
  list->addItems(items);
  list->setGeometry(kControlLeft, kRowTop[row], kControlWidth, 22);
  caption->setBuddy(list);
  return list;
}

void TToolForm::SelectTool(int id) {
  if (id < 0 || id >= kToolCount) return;
  const bool changed = id != FCurrentTool;
  if (changed) FLastTool = FCurrentTool;
  FCurrentTool = id;
  // Showing the page re-enters here through currentChanged; by then the tool is already id.
  if (FPages->currentIndex() != id) FPages->setCurrentIndex(id);
  FTabs->button(id)->setChecked(true);
  if (changed) emit CurrentToolChanged(id);
}

void TToolForm::SelectLastTool() {
  SelectTool(FLastTool);
}

int TToolForm::FreeDrawSize() const {
  return spinFreeDrawSize->value();
}
void TToolForm::SetFreeDrawSize(int value) {
  spinFreeDrawSize->setValue(value);
}
TBrushShape TToolForm::FreeDrawStyle() const {
  return TBrushShape(cboFreeDrawStyle->currentIndex());
}
void TToolForm::SetFreeDrawStyle(int shape) {
  SetListIndex(cboFreeDrawStyle, shape);
}
int TToolForm::LineSize() const {
  return spinLineSize->value();
}
void TToolForm::SetLineSize(int value) {
  spinLineSize->setValue(value);
}
TBrushShape TToolForm::LineStyle() const {
  return TBrushShape(cboLineStyle->currentIndex());
}
void TToolForm::SetLineStyle(int shape) {
  SetListIndex(cboLineStyle, shape);
}
int TToolForm::SprayPaintSize() const {
  return spinSprayPaintSize->value();
}
void TToolForm::SetSprayPaintSize(int value) {
  spinSprayPaintSize->setValue(value);
}
int TToolForm::SprayPaintFlow() const {
  return spinSprayPaintFlow->value();
}
void TToolForm::SetSprayPaintFlow(int value) {
  spinSprayPaintFlow->setValue(value);
}
int TToolForm::BoxSize() const {
  return spinBoxSize->value();
}
void TToolForm::SetBoxSize(int value) {
  spinBoxSize->setValue(value);
}
bool TToolForm::Square() const {
  return cboBoxType->currentIndex() == 1;
}
void TToolForm::SetSquare(bool value) {
  cboBoxType->setCurrentIndex(value ? 1 : 0);
}
bool TToolForm::FilledSquare() const {
  return cboFilledBoxType->currentIndex() == 1;
}
void TToolForm::SetFilledSquare(bool value) {
  cboFilledBoxType->setCurrentIndex(value ? 1 : 0);
}
int TToolForm::EllipseSize() const {
  return spinEllipseSize->value();
}
void TToolForm::SetEllipseSize(int value) {
  spinEllipseSize->setValue(value);
}
bool TToolForm::Circle() const {
  return cboEllipseType->currentIndex() == 1;
}
void TToolForm::SetCircle(bool value) {
  cboEllipseType->setCurrentIndex(value ? 1 : 0);
}
bool TToolForm::FilledCircle() const {
  return cboFilledEllipseType->currentIndex() == 1;
}
void TToolForm::SetFilledCircle(bool value) {
  cboFilledEllipseType->setCurrentIndex(value ? 1 : 0);
}
int TToolForm::PolygonSize() const {
  return spinPolygonSize->value();
}
void TToolForm::SetPolygonSize(int value) {
  spinPolygonSize->setValue(value);
}
bool TToolForm::PolygonClosed() const {
  return cboPolygonType->currentIndex() == 0;
}
void TToolForm::SetPolygonClosed(bool value) {
  cboPolygonType->setCurrentIndex(value ? 0 : 1);
}
int TToolForm::PushBrushSize() const {
  return spinPushBrushSize->value();
}
void TToolForm::SetPushBrushSize(int value) {
  spinPushBrushSize->setValue(value);
}
TBrushShape TToolForm::PushBrushStyle() const {
  return TBrushShape(cboPushBrushStyle->currentIndex());
}
void TToolForm::SetPushBrushStyle(int shape) {
  SetListIndex(cboPushBrushStyle, shape);
}
TPaintPriority TToolForm::PaintPriority() const {
  return TPaintPriority(cboLayer->currentIndex());
}
void TToolForm::SetPaintPriority(int priority) {
  SetListIndex(cboLayer, priority);
}

TToolOptions TToolForm::Options() const {
  TToolOptions t;
  t.Selected = CurrentTool();
  t.FreeDrawSize = FreeDrawSize();
  t.FreeDrawStyle = FreeDrawStyle();
  t.LineSize = LineSize();
  t.LineStyle = LineStyle();
  t.SprayPaintFlow = SprayPaintFlow();
  t.SprayPaintSize = SprayPaintSize();
  t.BoxSize = BoxSize();
  t.Square = Square();
  t.FilledSquare = FilledSquare();
  t.EllipseSize = EllipseSize();
  t.Circle = Circle();
  t.FilledCircle = FilledCircle();
  t.PolygonSize = PolygonSize();
  t.PolygonClosed = PolygonClosed();
  t.PushBrushSize = PushBrushSize();
  t.PushBrushStyle = PushBrushStyle();
  t.PaintPriority = PaintPriority();
  return t;
}

void TToolForm::SetOptions(const TToolOptions& t) {
  SelectTool(t.Selected);
  SetFreeDrawSize(t.FreeDrawSize);
  SetFreeDrawStyle(t.FreeDrawStyle);
  SetLineSize(t.LineSize);
  SetLineStyle(t.LineStyle);
  SetSprayPaintFlow(t.SprayPaintFlow);
  SetSprayPaintSize(t.SprayPaintSize);
  SetBoxSize(t.BoxSize);
  SetSquare(t.Square);
  SetFilledSquare(t.FilledSquare);
  SetEllipseSize(t.EllipseSize);
  SetCircle(t.Circle);
  SetFilledCircle(t.FilledCircle);
  SetPolygonSize(t.PolygonSize);
  SetPolygonClosed(t.PolygonClosed);
  SetPushBrushSize(t.PushBrushSize);
  SetPushBrushStyle(t.PushBrushStyle);
}

QString TToolForm::ToolName(int id) {
  if (id < 0 || id >= kToolCount) return {};
  return kTools[id].Tooltip ? kTools[id].Tooltip : kTools[id].Title;
}
