#pragma once
// One edit of a document window's data, as every command and tool makes it: made before the
// change, it withdraws whatever figure or paste placement is pending (that figure's before-state
// would otherwise take the new work with it on a later cancel) and records the undo step; when
// it goes, the grid repaints what the edit changed and the status bar is refreshed.
//
//   TEditStep step(child, uaInvert);
//   InvertArea(child.Document(), ...);

#include "editing/ActionBuffer.h"

class TMDIChild;

class TEditStep {
 public:
  TEditStep(TMDIChild& child, TUndoAction actionId);
  ~TEditStep();
  TEditStep(const TEditStep&) = delete;
  TEditStep& operator=(const TEditStep&) = delete;

 private:
  TMDIChild& Child;
};
