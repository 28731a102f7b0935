#include "shell/EditStep.h"

#include <exception>

#include "document/DocumentState.h"
#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "view/CharsetGrid.h"

TChangeScope::TChangeScope(TMDIChild& child, TStatus status) : Child(child), Status(status) {
  ++Child.ChangeDepth;
}

TChangeScope::~TChangeScope() {
  if (--Child.ChangeDepth > 0) {
    // The outer scope refreshes; an edit step inside a mouse step still refreshes it.
    if (Status == csStatusAlways) Child.StatusDue = true;
    return;
  }
  const bool told = Child.Document().NotifyChanged().Any();
  // An edit that left the data as they were may still have moved the overlay.
  if (!told && (Status == csStatusAlways || Child.ShowDue)) Child.CharsetGrid()->ShowChanges();
  Child.ShowDue = false;
  const bool refresh = Status == csStatusAlways || Child.StatusDue;
  Child.StatusDue = false;
  if (refresh) Child.MainForm->UpdateStatus();
}

TEditStep::TEditStep(TMDIChild& child, TUndoAction actionId, TPending pending,
                     TChangeScope::TStatus status)
    : Child(child), Exceptions(std::uncaught_exceptions()), Scope(child, status) {
  if (pending == epWithdraw) Child.CancelPendingOperation();
  // After the withdrawal: a figure put back by a failed edit would no longer be pending.
  Before = std::make_unique<TDocumentState>(TDocumentState::Of(Child.Document()));
  Child.RecordUndo(actionId);
}

TEditStep::~TEditStep() {
  // Unwinding from a throw of the edit: nothing of it stays in the data.
  if (std::uncaught_exceptions() > Exceptions) Before->RestoreTo(Child.Document());
}
