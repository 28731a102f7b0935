#pragma once
// Building a command the way every window of the shell declares them: a caption, an optional
// shortcut and a hint "short|long" whose short part is the tool tip and whose long part is the
// status tip shown in the main window's first status panel.

#include <QAction>
#include <QKeySequence>
#include <QString>

inline QAction* MakeAction(QObject* parent, const QString& caption,
                           const QKeySequence& shortcut = {}, const QString& hint = {}) {
  auto* action = new QAction(caption, parent);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  if (!hint.isEmpty()) {
    const qsizetype bar = hint.indexOf('|');
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
  }
  return action;
}
