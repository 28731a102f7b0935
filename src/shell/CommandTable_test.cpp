// The command-table machine on a small window of its own: what the rows declare is what the
// actions, menus, toolbar and states show.
#include "shell/CommandTable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QToolBar>
#include <QWidget>
#include <stdexcept>

namespace {

// Plays the window that commands run on: the commands leave traces in Runs and Item, the rules
// read On and Level, and Runner keeps the text of what a command threw. A test changes On or Level
// and then calls Update for the actions to follow.
class TOwner : public QWidget {
 public:
  int Runs = 0;
  int Item = -1;
  bool On = false;
  // Read by two rules with opposite results: at 2, item 2 of "Level" is checked while item 2 of
  // "Zoom" is disabled.
  int Level = 2;
  // An action no row creates; the menu test hands it out for the "Borrowed" row.
  QAction Foreign{"Foreign"};
  QStringList Shown;  // what the runner saw thrown

  void Run() { ++Runs; }
  void Throw() { throw std::runtime_error("broken"); }
  bool IsOn() const { return On; }
  // Catches what derives from std::exception, so a throwing command ends as a line in Shown
  // instead of leaving the trigger.
  void Runner(const std::function<void()>& command) {
    try {
      command();
    } catch (const std::exception& e) {
      Shown << e.what();
    }
  }

  using TRow = TCommandRow<TOwner>;
  // The span refers to a function-local static array, so it stays valid after the return and for
  // as long as a set uses the rows.
  static std::span<const TRow> Rows() {
    // Static too, because a row holds only a pointer to it. Items count from First = 1, so item 1
    // takes words[0], "low", and item 3 takes "high".
    static const char* const words[] = {"low", "mid", "high"};
    static const TRow rows[] = {
        {.Name = "First",
         .Caption = "&First...",
         .Shortcut = QKeySequence("Ctrl+F"),
         .Hint = "First|The first command",
         .Menu = "&A",
         .Toolbar = 2,
         .Run = &TOwner::Run},
        {.Name = "Sub1", .Caption = "Sub &1", .Menu = "&A/&Sub", .Run = &TOwner::Run},
        {.Name = "Sub2", .Caption = "Sub &2", .Menu = "&A/&Sub", .Run = &TOwner::Run},
        {.Name = "Borrowed", .Caption = "", .Menu = "&A", .Borrowed = true},
        {.Name = "Toggle",
         .Caption = "&Toggle",
         .Shortcut = QKeySequence("Ctrl+T"),
         .More = {QKeySequence("Ctrl+Y")},
         .Hint = "|Only a status tip",
         .Menu = "&A",
         .AlsoIn = "&B",
         .Separated = true,
         .Toolbar = 1,
         .Run = &TOwner::Throw,
         .EnabledWhen = &TOwner::IsOn,
         .CheckedWhen = &TOwner::IsOn},
        {.Name = "Level",
         .Caption = "Level %1",
         .Menu = "&B",
         .Separated = true,
         .Items = {.First = 1, .Count = 3, .Words = words, .Exclusive = true},
         .RunItem = [](TOwner& o, int i) { o.Item = i; },
         .CheckedItem = [](const TOwner& o, int i) { return i == o.Level; }},
        {.Name = "Zoom",
         .Caption = "%1:1",
         .Menu = "&B",
         .Items = {.First = 1, .Count = 2},
         .RunItem = [](TOwner& o, int i) { o.Item = 10 + i; },
         .EnabledItem = [](const TOwner& o, int i) { return i != o.Level; }},
    };
    return rows;
  }
};

QStringList Texts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* a : menu->actions()) texts << (a->isSeparator() ? "-" : a->text());
  return texts;
}

class CommandTableTest : public ::testing::Test {
 protected:
  // Each test gets a new owner and a new set. Set is declared after Owner and therefore destroyed
  // before it.
  void SetUp() override { Set.Create(Owner, TOwner::Rows(), &TOwner::Runner); }
  TOwner Owner;
  TCommandSet<TOwner> Set;
};

TEST_F(CommandTableTest, RowsBecomeActionsWithTheirCaptionsKeysAndTips) {
  // First, Sub1, Sub2 and Toggle give one action each, Level three and Zoom two: 4 + 3 + 2 = 9.
  ASSERT_EQ(Set.All().size(), 9u);  // the borrowed command is not the window's own
  QAction* first = Set.Action("First");
  EXPECT_EQ(first->text(), "&First...");
  EXPECT_EQ(first->shortcut(), QKeySequence("Ctrl+F"));
  // The hint is split at the bar: tool tip before it, status tip after it.
  EXPECT_EQ(first->toolTip(), "First");
  EXPECT_EQ(first->statusTip(), "The first command");
  EXPECT_FALSE(first->isCheckable());
  QAction* toggle = Set.Action("Toggle");
  EXPECT_TRUE(toggle->isCheckable());
  EXPECT_EQ(toggle->shortcuts(), (QList{QKeySequence("Ctrl+T"), QKeySequence("Ctrl+Y")}));
  // Nothing stands before the bar in this hint, so the tool tip is made of the caption without its
  // ampersand and both keys.
  EXPECT_EQ(toggle->toolTip(), "Toggle (Ctrl+T, Ctrl+Y)");
  EXPECT_EQ(toggle->statusTip(), "Only a status tip");
  // %1 becomes the item's word where the row has words, else the item's number, as in "2:1" below.
  EXPECT_EQ(Set.Action("Level", 3)->text(), "Level high");
  EXPECT_EQ(Set.Action("Zoom", 2)->text(), "2:1");
  EXPECT_EQ(Set.Action("Zoom", 2)->data().toInt(), 2);
  // Items 0 and 4 lie just outside Level's range of 1 to 3. A borrowed row and an unknown name
  // give nullptr as well.
  for (auto [name, item] : {std::pair{"Level", 0}, {"Level", 4}, {"Borrowed", 0}, {"None", 0}})
    EXPECT_EQ(Set.Action(name, item), nullptr) << name << " " << item;
}

TEST_F(CommandTableTest, MenusFollowTheTableWithSeparatorsSubmenusAndSecondPlaces) {
  // The menu has no parent, so the unique_ptr owns it. The callback supplies the actions of
  // borrowed rows by name.
  std::unique_ptr<QMenu> a(Set.MakeMenu(nullptr, "&A", [this](std::string_view name) {
    return name == "Borrowed" ? &Owner.Foreign : nullptr;
  }));
  // Two rows name "&A/&Sub", yet the submenu appears once, at the place of the first of them.
  EXPECT_EQ(Texts(a.get()), (QStringList{"&First...", "&Sub", "Foreign", "-", "&Toggle"}));
  EXPECT_EQ(Texts(a->actions()[1]->menu()), (QStringList{"Sub &1", "Sub &2"}));
  std::unique_ptr<QMenu> b(Set.MakeMenu(nullptr, "&B"));
  // Level's separator comes once, before its first item. Toggle opens this menu without one
  // although its row is marked Separated.
  EXPECT_EQ(Texts(b.get()),
            (QStringList{"&Toggle", "-", "Level low", "Level mid", "Level high", "1:1", "2:1"}));
  EXPECT_EQ(b->actions()[0], Set.Action("Toggle"));  // one action in both menus
}

TEST_F(CommandTableTest, ToolbarTakesItsGroupsInOrderApart) {
  QToolBar bar;
  Set.FillToolbar(&bar);
  // Group 1 (Toggle) precedes group 2 (First) against their order in the table, with a separator
  // between the groups.
  const QList<QAction*> actions = bar.actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0], Set.Action("Toggle"));
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[2], Set.Action("First"));
}

TEST_F(CommandTableTest, StatesFollowTheRulesAndTriggersRunThroughTheRunner) {
  Owner.On = true;
  Set.Update(Owner);
  EXPECT_TRUE(Set.Action("Toggle")->isEnabled());
  EXPECT_TRUE(Set.Action("Toggle")->isChecked());
  EXPECT_TRUE(Set.Action("Level", 2)->isChecked());
  EXPECT_FALSE(Set.Action("Zoom", 2)->isEnabled());
  Owner.On = false;
  Owner.Level = 1;
  Set.Update(Owner);
  EXPECT_FALSE(Set.Action("Toggle")->isEnabled());
  EXPECT_FALSE(Set.Action("Toggle")->isChecked());
  EXPECT_TRUE(Set.Action("Level", 1)->isChecked());
  EXPECT_FALSE(Set.Action("Level", 2)->isChecked());
  EXPECT_TRUE(Set.Action("Zoom", 2)->isEnabled());

  Set.Action("First")->trigger();
  EXPECT_EQ(Owner.Runs, 1);
  Set.Action("Level", 3)->trigger();
  EXPECT_EQ(Owner.Item, 3);
  Set.Action("Zoom", 2)->trigger();
  EXPECT_EQ(Owner.Item, 12);
  // Toggle was disabled by the update above, and a disabled QAction ignores trigger(), so it must
  // be enabled again first.
  Owner.On = true;
  Set.Update(Owner);
  Set.Action("Toggle")->trigger();
  EXPECT_EQ(Owner.Shown, QStringList{"broken"});
}

TEST(CommandTableKeys, ListsTheRowsWithKeysAllTheirKeys) {
  // Only First and Toggle declare keys. They come in table order, each with its Shortcut before
  // the keys in More.
  const QList<TCommandKeys> keys = TCommandSet<TOwner>::Keys(TOwner::Rows());
  ASSERT_EQ(keys.size(), 2);
  EXPECT_EQ(keys[0].Caption, "&First...");
  EXPECT_EQ(keys[1].Keys, (QList{QKeySequence("Ctrl+T"), QKeySequence("Ctrl+Y")}));
}

}  // namespace

namespace {

// A set owned by a frame runs each trigger against the window named at that moment.
TEST(CommandTableTarget, RunsAgainstTheWindowOfTheMomentAndNothingWithoutOne) {
  QObject frame;
  TOwner a, b;
  TOwner* current = nullptr;
  int runs = 0;
  TCommandSet<TOwner> set;
  // The target is asked for through a callback that captures current by reference, so later
  // assignments to it take effect without another Create.
  set.Create(
      &frame, TOwner::Rows(), [&current] { return current; },
      [&runs](const std::function<void()>& command) {
        ++runs;
        command();
      });
  // With no window even the runner is not called, so runs stays 0.
  set.Action("First")->trigger();
  EXPECT_EQ(runs, 0);
  current = &b;
  set.Action("First")->trigger();
  set.Action("Level", 2)->trigger();
  current = &a;
  set.Action("First")->trigger();
  // Two triggers went to b and one to a; the trigger without a window adds nothing.
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(a.Runs, 1);
  EXPECT_EQ(b.Runs, 1);
  EXPECT_EQ(b.Item, 2);
  EXPECT_EQ(set.Action("First")->parent(), &frame);
}

}  // namespace
