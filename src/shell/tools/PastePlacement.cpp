/*
 * Ends a pending placement by pasting or withdrawing it, and clears IsPending either way.
 */
#include "shell/tools/PastePlacement.h"

#include "editing/ActionBuffer.h"

void TPastePlacement::Press(TToolHost& host, const TToolContext&, const TToolEvent& event) {
  if (event.Button == Qt::LeftButton) {
    // Recorded before the commit changes the document; modes 1 to 3 share uaMix.
    host.RecordUndo(Mode == 0 ? uaPaste : uaMix);
    host.MovePastePlacement(event.Control);
    host.CommitPastePlacement();
  } else {
    host.CancelPastePlacement();
  }
  IsPending = false;
}

void TPastePlacement::Move(TToolHost& host, const TToolEvent& event) {
  host.MovePastePlacement(event.Control);
}

void TPastePlacement::Cancel(TToolHost& host) {
  if (!IsPending) return;
  IsPending = false;
  host.CancelPastePlacement();
}
