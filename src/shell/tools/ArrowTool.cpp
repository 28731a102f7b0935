/*
 * Turns pointer events into host calls, keeping no state between press and move.
 */
#include "shell/tools/ArrowTool.h"

void TArrowTool::Press(TToolHost& host, const TToolContext&, const TToolEvent& event) {
  host.ConfineCursor();
  host.FocusAt(event.Control);
  host.RefreshStatus();
}

void TArrowTool::Move(TToolHost& host, const TToolEvent& event) {
  // Held is a mask: left plus right still drags.
  if (!(event.Held & Qt::LeftButton)) return;
  host.AutoScroll(event.Control);
  host.FocusAt(event.Control);
}
