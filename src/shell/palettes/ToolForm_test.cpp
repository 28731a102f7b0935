/*
 * Checks the tools window through its real widgets, which are found by object name and compared
 * with what the accessors report. The first group holds its own lists of ranges, items, tooltips
 * and titles, so a slip in the window's tables shows up as a difference, and then follows tool
 * selection from code and from tab clicks. The second group walks the tool table itself and
 * compares Options(), which caches, with ReadOneByOne, which asks each accessor. Each test builds
 * its own form, so no state passes between tests; like other widgets, the form needs a running
 * QApplication.
 */
#include "shell/palettes/ToolForm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include "shell/palettes/ToolIcons.h"

namespace {

// Written out again rather than taken from the window's own table, so a changed range or default
// has to be changed here too.
struct TSpinCase {
  const char* Name;
  int Min, Max, Default;
};

const TSpinCase kSpins[] = {
    {"spinFreeDrawSize", 1, 8, 1},      {"spinSprayPaintSize", 1, 20, 6},
    {"spinSprayPaintFlow", 1, 100, 25}, {"spinLineSize", 1, 8, 1},
    {"spinBoxSize", 1, 8, 1},           {"spinEllipseSize", 1, 8, 1},
    {"spinPolygonSize", 1, 8, 1},       {"spinPushBrushSize", 1, 8, 1},
};

const QStringList kShapes = {"Round",       "Square",          "Left-Slash",
                             "Right-Slash", "Horizontal Line", "Vertical Line"};

// Items are compared in order as well as by text, since the window turns a list's index into an
// enum value or a flag.
struct TListCase {
  const char* Name;
  QStringList Items;
  int Default;
};

const TListCase kLists[] = {
    {"cboFreeDrawStyle", kShapes, 0},
    {"cboLineStyle", kShapes, 0},
    {"cboBoxType", {"Rectangle", "Square"}, 0},
    {"cboFilledBoxType", {"Rectangle", "Square"}, 0},
    {"cboEllipseType", {"Ellipse", "Circle"}, 0},
    {"cboFilledEllipseType", {"Ellipse", "Circle"}, 0},
    {"cboPolygonType", {"Polygon", "Polyline"}, 0},
    {"cboPushBrushStyle", kShapes, 0},
    {"cboLayer", {"Normal", "Background", "Foreground", "XOR"}, 0},
};

// Tooltip (empty: none) and bold page title of each tool.
const char* const kTooltips[kToolCount] = {
    "Arrow",      "Select", "Pen",        "Brush",   "Color Replacer", "Spray Paint", "",
    "Flood Fill", "Box",    "Filled Box", "Ellipse", "Filled Ellipse", "Polygon",     "Push Brush",
    "Pick"};
// Indexed by tool id. The titles differ from the tooltips at two ids: 0 is "Focus" against
// "Arrow", and 6 is "Line" where the tab has no tooltip.
const char* const kTitles[kToolCount] = {
    "Focus",      "Select", "Pen",        "Brush",   "Color Replacer", "Spray Paint", "Line",
    "Flood Fill", "Box",    "Filled Box", "Ellipse", "Filled Ellipse", "Polygon",     "Push Brush",
    "Pick"};

// Gives null for an id without a tab.
QToolButton* Tab(TToolForm& form, int id) {
  return form.findChild<QToolButton*>(QString("btnTool%1").arg(id));
}

// Asks the stack itself, so a test can tell the page on screen apart from the tool the form
// reports.
int PageShown(TToolForm& form) {
  return form.findChild<QStackedWidget*>("PageControl")->currentIndex();
}

TEST(ToolForm, WindowIsAFloatingToolWindowNamedTools) {
  TToolForm form;
  EXPECT_EQ(form.windowTitle(), "Tools");
  // Above the main window only as its transient, never above everything.
  EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  // Compares the whole type field: Qt::Tool shares bits with other window types, so a plain bit
  // test would also accept a dialog.
  EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_EQ(form.size(), QSize(225, 175));
}

TEST(ToolForm, SpinEditsHaveTheirRangesAndDefaults) {
  TToolForm form;
  for (const auto& c : kSpins) {
    SCOPED_TRACE(c.Name);
    auto* spin = form.findChild<QSpinBox*>(c.Name);
    // A missing control ends the test here, before the pointer is used; the trace names the
    // control that was looked for.
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), c.Min);
    EXPECT_EQ(spin->maximum(), c.Max);
    EXPECT_EQ(spin->value(), c.Default);
  }
}

TEST(ToolForm, ListsHaveTheirItemsAndDefaults) {
  TToolForm form;
  for (const auto& c : kLists) {
    SCOPED_TRACE(c.Name);
    auto* list = form.findChild<QComboBox*>(c.Name);
    ASSERT_NE(list, nullptr);
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    EXPECT_EQ(items, c.Items);
    EXPECT_EQ(list->currentIndex(), c.Default);
  }
  EXPECT_TRUE(form.PolygonClosed());
  // One failure here covers four flags; the item check above tells which list is off.
  EXPECT_FALSE(form.Square() || form.FilledSquare() || form.Circle() || form.FilledCircle());
  EXPECT_EQ(form.PaintPriority(), ppNormal);
}

TEST(ToolForm, TabsCarryTooltipsAndPagesTheirBoldTitles) {
  TToolForm form;
  for (int id = 0; id < kToolCount; ++id) {
    SCOPED_TRACE(id);
    QToolButton* tab = Tab(form, id);
    ASSERT_NE(tab, nullptr);
    // A tab that was given no tooltip returns a null QString, which equals the empty text listed
    // for tool 6.
    EXPECT_EQ(tab->toolTip(), kTooltips[id]);
    EXPECT_EQ(tab->size(), QSize(28, 28));
    auto* page = form.findChild<QWidget*>(QString("pageTool%1").arg(id));
    ASSERT_NE(page, nullptr);
    auto* title = page->findChild<QLabel*>("lblTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), kTitles[id]);
    EXPECT_TRUE(title->font().bold());
  }
}

TEST(ToolForm, IconsAreDrawnAndAllDifferent) {
  QList<QImage> icons;
  for (int id = 0; id < kToolCount; ++id) {
    const QImage icon = ToolIcon(id).toImage();
    ASSERT_EQ(icon.size(), QSize(kToolIconSize, kToolIconSize));
    // Each icon is compared with those before it, so every pair is checked once.
    for (int j = 0; j < icons.size(); ++j) EXPECT_NE(icon, icons[j]) << id << " looks like " << j;
    icons << icon;
  }
  // One past the last id is no tool and must give a null pixmap.
  EXPECT_TRUE(ToolIcon(kToolCount).isNull());
}

TEST(ToolForm, SelectLastToolSwitchesBetweenTheTwoToolsUsedLast) {
  TToolForm form;
  EXPECT_EQ(form.CurrentTool(), 0);
  form.SelectTool(7);
  // SelectTool(7) left 0 as the last tool, so this goes back to 0 and makes 7 the last one; the
  // second call swaps them again.
  form.SelectLastTool();
  EXPECT_EQ(form.CurrentTool(), 0);
  EXPECT_EQ(form.LastTool(), 7);
  form.SelectLastTool();
  EXPECT_EQ(form.CurrentTool(), 7);
  EXPECT_EQ(form.LastTool(), 0);
  // The page and the tab must have followed the last switch too, though neither was clicked.
  EXPECT_EQ(PageShown(form), 7);
  EXPECT_TRUE(Tab(form, 7)->isChecked());
}

TEST(ToolForm, SelectingTheCurrentToolAgainKeepsTheLastTool) {
  TToolForm form;
  form.SelectTool(3);
  form.SelectTool(5);
  form.SelectTool(5);
  // Clicking the tab of the page already shown changes no page, so SelectTool isn't reached and 3
  // stays the last tool.
  Tab(form, 5)->click();
  EXPECT_EQ(form.LastTool(), 3);
}

TEST(ToolForm, ClickingATabSelectsItsTool) {
  TToolForm form;
  form.SelectTool(2);
  // The click reaches the tool by way of the page change, so this covers the whole chain from tab
  // to stack to SelectTool.
  Tab(form, 12)->click();
  EXPECT_EQ(form.CurrentTool(), 12);
  EXPECT_EQ(form.LastTool(), 2);
  EXPECT_EQ(PageShown(form), 12);
}

TEST(ToolForm, WritersBringValuesIntoRange) {
  TToolForm form;
  // The range is 1 to 8, so 12 becomes 8; below, a flow of 0 becomes 1.
  form.SetFreeDrawSize(12);
  form.SetSprayPaintFlow(0);
  EXPECT_EQ(form.FreeDrawSize(), 8);
  EXPECT_EQ(form.findChild<QSpinBox*>("spinFreeDrawSize")->value(), 8);
  EXPECT_EQ(form.SprayPaintFlow(), 1);
  form.SetLineStyle(9);  // not a shape: the list keeps its choice
  EXPECT_EQ(form.LineStyle(), bsRound);
}

TEST(ToolForm, BooleanTypesChooseTheirItems) {
  TToolForm form;
  // False selects item 1 in this list, while for the other flags true does.
  form.SetPolygonClosed(false);
  EXPECT_EQ(form.findChild<QComboBox*>("cboPolygonType")->currentText(), "Polyline");
  EXPECT_FALSE(form.PolygonClosed());
  form.SetSquare(true);
  form.SetFilledCircle(true);
  EXPECT_EQ(form.findChild<QComboBox*>("cboBoxType")->currentText(), "Square");
  EXPECT_EQ(form.findChild<QComboBox*>("cboFilledEllipseType")->currentText(), "Circle");
  EXPECT_TRUE(form.Square());
  // Box and filled box have separate lists, so setting one must leave the other on "Rectangle".
  EXPECT_FALSE(form.FilledSquare());
}

TEST(ToolForm, PriorityAndStylesReadAsEditingTypes) {
  TToolForm form;
  form.SetPaintPriority(ppXOR);
  // The shape goes in as a list index and comes back as the enum, so this fails if the items and
  // the enum differ in order at this shape.
  form.SetPushBrushStyle(bsVerticalLine);
  form.SelectTool(9);  // priority is one for all tools
  EXPECT_EQ(form.PaintPriority(), ppXOR);
  EXPECT_EQ(form.PushBrushStyle(), bsVerticalLine);
}

TEST(ToolForm, HidingChangesNothing) {
  TToolForm form;
  form.show();
  form.SelectTool(4);
  // The box width is set while another tool's page is showing: options can be written whichever
  // page is in front.
  form.SetBoxSize(5);
  form.hide();
  EXPECT_EQ(form.CurrentTool(), 4);
  EXPECT_EQ(form.BoxSize(), 5);
}

}  // namespace

namespace {

// The window is built from the tool table alone: a tab with the row's picture and hint and a
// page with its title and the controls of its options, for every row.
TEST(ToolFormTable, EveryRowHasATabAndAPage) {
  TToolForm form;
  auto* pages = form.findChild<QStackedWidget*>("PageControl");
  // Has to hold before the loop, which fetches pages from the stack by tool id.
  ASSERT_EQ(pages->count(), int(ToolTable().size()));
  for (const TToolRow& row : ToolTable()) {
    SCOPED_TRACE(row.Name);
    QToolButton* tab = Tab(form, row.Id);
    ASSERT_NE(tab, nullptr);
    // A row without a hint has a null pointer, which stands for an empty tooltip.
    EXPECT_EQ(tab->toolTip(), QString(row.Hint ? row.Hint : ""));
    EXPECT_EQ(tab->icon().pixmap(kToolIconSize, kToolIconSize).toImage(),
              ToolIcon(row.Id).toImage());
    // Fetched by index and then checked by name, which proves that a tool's page sits at the index
    // equal to its id.
    QWidget* page = pages->widget(row.Id);
    EXPECT_EQ(page->objectName(), QString("pageTool%1").arg(row.Id));
    EXPECT_EQ(page->findChild<QLabel*>("lblTitle")->text(), row.Title);
    int options = 0;
    // Adds 1 for each place that holds an option; empty places add 0.
    for (TToolOption option : row.Options) options += option != TToolOption::None;
    // Only controls inside the page count, so the priority list, which sits outside the stack, is
    // left out.
    EXPECT_EQ(int(page->findChildren<QSpinBox*>().size() + page->findChildren<QComboBox*>().size()),
              options);
  }
}

// The options as the window's own accessors read them, one by one.
TToolOptions ReadOneByOne(const TToolForm& form) {
  // Goes around the copy kept by Options() and so serves as the reference for it. A field not read
  // here would keep its default and be compared as that.
  TToolOptions t;
  t.Selected = form.CurrentTool();
  t.FreeDrawSize = form.FreeDrawSize();
  t.FreeDrawStyle = form.FreeDrawStyle();
  t.LineSize = form.LineSize();
  t.LineStyle = form.LineStyle();
  t.SprayPaintFlow = form.SprayPaintFlow();
  t.SprayPaintSize = form.SprayPaintSize();
  t.BoxSize = form.BoxSize();
  t.Square = form.Square();
  t.FilledSquare = form.FilledSquare();
  t.EllipseSize = form.EllipseSize();
  t.Circle = form.Circle();
  t.FilledCircle = form.FilledCircle();
  t.PolygonSize = form.PolygonSize();
  t.PolygonClosed = form.PolygonClosed();
  t.PushBrushSize = form.PushBrushSize();
  t.PushBrushStyle = form.PushBrushStyle();
  t.PaintPriority = form.PaintPriority();
  return t;
}

// Every stored option lands in the control its page shows and comes back from it: each field set
// away from its default in turn, the others left alone.
TEST(ToolFormTable, EveryStoredOptionRoundTripsThroughItsControl) {
  struct TFieldCase {
    const char* Field;
    void (*Change)(TToolOptions&);
  };
  // The values lie inside the ranges of their controls, for example flow 99 in 1 to 100. One
  // outside would be clamped or ignored and the comparison would fail.
  const TFieldCase cases[] = {
      {"FreeDrawSize", [](TToolOptions& t) { t.FreeDrawSize = 7; }},
      {"FreeDrawStyle", [](TToolOptions& t) { t.FreeDrawStyle = 4; }},
      {"LineSize", [](TToolOptions& t) { t.LineSize = 6; }},
      {"LineStyle", [](TToolOptions& t) { t.LineStyle = 2; }},
      {"SprayPaintFlow", [](TToolOptions& t) { t.SprayPaintFlow = 99; }},
      {"SprayPaintSize", [](TToolOptions& t) { t.SprayPaintSize = 17; }},
      {"BoxSize", [](TToolOptions& t) { t.BoxSize = 5; }},
      {"Square", [](TToolOptions& t) { t.Square = true; }},
      {"FilledSquare", [](TToolOptions& t) { t.FilledSquare = true; }},
      {"EllipseSize", [](TToolOptions& t) { t.EllipseSize = 4; }},
      {"Circle", [](TToolOptions& t) { t.Circle = true; }},
      {"FilledCircle", [](TToolOptions& t) { t.FilledCircle = true; }},
      {"PolygonSize", [](TToolOptions& t) { t.PolygonSize = 3; }},
      {"PolygonClosed", [](TToolOptions& t) { t.PolygonClosed = false; }},
      {"PushBrushSize", [](TToolOptions& t) { t.PushBrushSize = 8; }},
      {"PushBrushStyle", [](TToolOptions& t) { t.PushBrushStyle = 5; }},
      {"Selected", [](TToolOptions& t) { t.Selected = kToolPolygon; }},
  };
  for (const TFieldCase& c : cases) {
    SCOPED_TRACE(c.Field);
    TToolForm form;
    TToolOptions wanted;
    c.Change(wanted);
    // Guards the case itself: if a default were ever changed to the value used here, the round
    // trip would prove nothing.
    ASSERT_NE(wanted, TToolOptions{});
    form.SetOptions(wanted);
    // SetOptions does not write the priority, so this also needs the form's starting priority to
    // equal the default in TToolOptions.
    EXPECT_EQ(ReadOneByOne(form), wanted);
    EXPECT_EQ(form.Options(), wanted);
  }
}

// A press takes Options() many times between changes; whatever control the user changes after a
// read (each spin edit and list of every page, the priority, the tool) shows in the next read.
TEST(ToolFormTable, OptionsFollowEveryControlChangedAfterARead) {
  TToolForm form;
  // This first read fills the copy in Options(), so from here on each change has to mark it stale
  // to be seen.
  ASSERT_EQ(form.Options(), ReadOneByOne(form));
  for (QSpinBox* spin : form.findChildren<QSpinBox*>()) {
    SCOPED_TRACE(spin->objectName().toStdString());
    // Jumps to the end of the range the value isn't at, so it really changes; an equal value would
    // send no signal and test nothing.
    spin->setValue(spin->value() == spin->minimum() ? spin->maximum() : spin->minimum());
    EXPECT_EQ(form.Options(), ReadOneByOne(form));
  }
  // Searches the whole form, so the priority list is among those changed.
  for (QComboBox* list : form.findChildren<QComboBox*>()) {
    SCOPED_TRACE(list->objectName().toStdString());
    // Moves to the next item and wraps from the last to the first, which is a real change in any
    // list of two or more.
    list->setCurrentIndex((list->currentIndex() + 1) % list->count());
    EXPECT_EQ(form.Options(), ReadOneByOne(form));
  }
  // A tool change does not mark the copy stale; Options() takes the tool afresh on each call, and
  // that is checked here.
  form.SelectTool(kToolBox);
  EXPECT_EQ(form.Options().Selected, kToolBox);
}

}  // namespace
