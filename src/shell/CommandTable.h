#pragma once
// The one way a window of the shell declares its commands. A command is one row of a static
// table: its name, caption, keys, hint, the menu it sits in, what it runs and when it is enabled
// or checked. TCommandSet turns the table into the window's QActions, fills menus and the
// toolbar in table order, recomputes the states on idle and finds a command by its name; nothing
// else has to be kept in step with the table.

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "shell/ShellAction.h"

// A row that stands for a numbered set of items (Zoom 1:1 .. 16:1): items First .. First +
// Count - 1, captions made of the row's caption with %1 replaced by the item's number or by
// Words[item - First]; Exclusive puts them in one group where a single item is checked.
struct TCommandItems {
  int First = 0;
  int Count = 0;  // 0: a single command
  const char* const* Words = nullptr;
  bool Exclusive = false;
};

template <class Owner>
struct TCommandRow {
  const char* Name;
  const char* Caption;
  QKeySequence Shortcut = {};
  // More keys that other programs taught people; the menu shows the first, the tool tip all.
  QList<QKeySequence> More = {};
  // "short|long": the tool tip and the status tip ("|long": the status tip only).
  const char* Hint = "";
  // The menu ("&Edit", or "&Edit/&Mix" for a submenu of it), and a second one it also sits in;
  // Separated puts a separator before it in the first.
  const char* Menu = nullptr;
  const char* AlsoIn = nullptr;
  bool Separated = false;
  int Icon = -1;    // the window's own picture number, or -1
  int Toolbar = 0;  // the toolbar group it sits in (groups are separated), 0: not on it
  void (Owner::*Run)() = nullptr;
  bool (Owner::*EnabledWhen)() const = nullptr;
  bool (Owner::*CheckedWhen)() const = nullptr;
  // For a row of items: what an item runs and when it is enabled or checked.
  TCommandItems Items = {};
  void (*RunItem)(Owner&, int) = nullptr;
  bool (*EnabledItem)(const Owner&, int) = nullptr;
  bool (*CheckedItem)(const Owner&, int) = nullptr;
  // Another window's command of this name, shown in this one's menu (FillMenu asks for it);
  // this window neither owns nor runs it.
  bool Borrowed = false;
};

// The caption and keys of a command that has keys (for the list of keys).
struct TCommandKeys {
  QString Caption;
  QList<QKeySequence> Keys;
};

template <class Owner>
class TCommandSet {
 public:
  using TRow = TCommandRow<Owner>;
  using TRunner = void (Owner::*)(const std::function<void()>&);

  // Makes one QAction per command (one per item of an item row), owned by parent, each run
  // against the window target() names at that moment, through run so that what it throws is
  // shown (a trigger with no target does nothing). icon gives a row's picture.
  void Create(QObject* parent, std::span<const TRow> rows, std::function<Owner*()> target,
              std::function<void(const std::function<void()>&)> run,
              const std::function<QIcon(int)>& icon = {}) {
    Rows = rows;
    auto runOn = [target, run](auto command) {
      return [target, run, command] {
        if (Owner* owner = target()) run([owner, command] { command(*owner); });
      };
    };
    for (const TRow& row : rows) {
      First.push_back(int(Actions.size()));
      if (row.Borrowed) continue;
      if (row.Items.Count == 0) {
        QAction* action = Make(parent, row, row.Caption);
        if (row.Icon >= 0 && icon) action->setIcon(icon(row.Icon));
        QObject::connect(action, &QAction::triggered, parent,
                         runOn([m = row.Run](Owner& owner) { (owner.*m)(); }));
        continue;
      }
      QActionGroup* group = row.Items.Exclusive ? new QActionGroup(parent) : nullptr;
      for (int i = 0; i < row.Items.Count; ++i) {
        const int item = row.Items.First + i;
        const QString word = row.Items.Words ? QString(row.Items.Words[i]) : QString::number(item);
        QAction* action = Make(parent, row, QString(row.Caption).arg(word));
        if (!row.Items.Words) action->setData(item);  // the item's tag
        if (group) group->addAction(action);
        QObject::connect(action, &QAction::triggered, parent,
                         runOn([f = row.RunItem, item](Owner& owner) { f(owner, item); }));
      }
    }
    First.push_back(int(Actions.size()));
  }
  // The same for commands of owner itself, run through its runner.
  void Create(Owner& owner, std::span<const TRow> rows, TRunner runner,
              const std::function<QIcon(int)>& icon = {}) {
    Create(
        &owner, rows, [&owner] { return &owner; },
        [&owner, runner](const std::function<void()>& command) { (owner.*runner)(command); }, icon);
  }

  // A command by its name, or item `item` of an item row; nullptr when there is none.
  QAction* Action(std::string_view name, int item = 0) const {
    for (size_t r = 0; r < Rows.size(); ++r) {
      if (name != Rows[r].Name || Rows[r].Borrowed) continue;
      const int at = First[r] + item - Rows[r].Items.First;
      return at >= First[r] && at < First[r + 1] ? Actions[size_t(at)] : nullptr;
    }
    return nullptr;
  }
  // Every action the window owns, in table order.
  const std::vector<QAction*>& All() const { return Actions; }

  // Adds the commands of menu `path` to menu in table order, with their separators and the
  // submenus ("path/caption") at their first command; borrowed gives a borrowed row's action.
  using TBorrowed = std::function<QAction*(std::string_view name)>;
  void FillMenu(QMenu* menu, std::string_view path, const TBorrowed& borrowed = {}) const {
    QMenu* sub = nullptr;
    std::string_view subPath;
    for (size_t r = 0; r < Rows.size(); ++r) {
      const TRow& row = Rows[r];
      const std::string_view in = MenuOf(row, path);
      if (in.empty()) continue;
      // The separator belongs to the row's own menu, not to the second place it is shown in.
      const bool separated = row.Separated && row.Menu && in == std::string_view(row.Menu);
      QMenu* target = menu;
      if (in.size() > path.size()) {
        if (in != subPath) {
          if (separated) menu->addSeparator();
          const std::string_view caption = in.substr(path.size() + 1);
          sub = menu->addMenu(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
          subPath = in;
        }
        target = sub;
      } else if (separated) {
        menu->addSeparator();
      }
      if (row.Borrowed) {
        if (QAction* action = borrowed ? borrowed(row.Name) : nullptr) target->addAction(action);
        continue;
      }
      for (int a = First[r]; a < First[r + 1]; ++a) target->addAction(Actions[size_t(a)]);
    }
  }
  QMenu* MakeMenu(QWidget* parent, const char* path, const TBorrowed& borrowed = {}) const {
    auto* menu = new QMenu(path, parent);
    FillMenu(menu, path, borrowed);
    return menu;
  }

  // Adds the commands on the toolbar, group by group (1, 2, ...), each group in table order.
  void FillToolbar(QToolBar* bar) const {
    int last = 0;
    for (const TRow& row : Rows) last = std::max(last, row.Toolbar);
    for (int group = 1; group <= last; ++group) {
      if (group > 1) bar->addSeparator();
      for (size_t r = 0; r < Rows.size(); ++r)
        if (Rows[r].Toolbar == group) bar->addAction(Actions[size_t(First[r])]);
    }
  }

  // Recomputes the enabled and checked states of every command that has a rule for them.
  void Update(const Owner& owner) const {
    for (size_t r = 0; r < Rows.size(); ++r) {
      const TRow& row = Rows[r];
      if (row.Borrowed) continue;
      if (row.Items.Count == 0) {
        QAction* action = Actions[size_t(First[r])];
        if (row.EnabledWhen) action->setEnabled((owner.*row.EnabledWhen)());
        if (row.CheckedWhen) action->setChecked((owner.*row.CheckedWhen)());
        continue;
      }
      for (int i = 0; i < row.Items.Count; ++i) {
        QAction* action = Actions[size_t(First[r] + i)];
        const int item = row.Items.First + i;
        if (row.EnabledItem) action->setEnabled(row.EnabledItem(owner, item));
        if (row.CheckedItem) action->setChecked(row.CheckedItem(owner, item));
      }
    }
  }

  // The caption and keys of every row that has keys, as the table declares them.
  static QList<TCommandKeys> Keys(std::span<const TRow> rows) {
    QList<TCommandKeys> keys;
    for (const TRow& row : rows)
      if (!row.Shortcut.isEmpty()) keys.append(TCommandKeys{row.Caption, KeysOf(row)});
    return keys;
  }

 private:
  static QList<QKeySequence> KeysOf(const TRow& row) { return QList{row.Shortcut} + row.More; }

  // The menu path of row that lies in path or one of its submenus, or "".
  static std::string_view MenuOf(const TRow& row, std::string_view path) {
    for (const char* menu : {row.Menu, row.AlsoIn}) {
      if (!menu) continue;
      const std::string_view in(menu);
      if (in == path ||
          (in.size() > path.size() && in.substr(0, path.size()) == path && in[path.size()] == '/'))
        return in;
    }
    return {};
  }

  QAction* Make(QObject* parent, const TRow& row, const QString& caption) {
    QAction* action = MakeAction(parent, caption, row.Shortcut, row.Hint);
    if (!row.More.isEmpty()) {
      const QList<QKeySequence> keys = KeysOf(row);
      action->setShortcuts(keys);
      QStringList texts;
      for (const QKeySequence& key : keys) texts << key.toString(QKeySequence::NativeText);
      action->setToolTip(QString(row.Caption).remove('&').trimmed() + " (" + texts.join(", ") +
                         ")");
    }
    if (row.CheckedWhen || row.CheckedItem) action->setCheckable(true);
    Actions.push_back(action);
    return action;
  }

  std::span<const TRow> Rows;
  std::vector<QAction*> Actions;
  std::vector<int> First;  // the first action of each row, and one past the last
};
