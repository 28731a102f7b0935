#include "shell/EditStep.h"

#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "view/CharsetGrid.h"

TEditStep::TEditStep(TMDIChild& child, TUndoAction actionId) : Child(child) {
  Child.CancelPendingOperation();
  Child.RecordUndo(actionId);
}

TEditStep::~TEditStep() {
  Child.CharsetGrid()->ShowChanges();
  Child.MainForm->UpdateStatus();
}
