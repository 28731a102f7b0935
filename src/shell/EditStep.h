#pragma once
// The one path every change of a document window's data takes.
//
// TChangeScope: a change of the data (a command, one mouse step of a tool, Undo, Redo). Scopes
// nest; when the outermost one ends, the document sends its one change notice (every view of it
// repaints what now looks different) and the status bar is refreshed once: always after a
// command's edit step, after a mouse step and a tool's edit step only when what it shows moved
// (the Modified flag, the focus, the selection). Nothing inside the scope, a pixel loop least of
// all, updates the status, the menus or a window.
//
// TEditStep: one edit as the undo history keeps it. Made before the change, it withdraws whatever
// figure or paste placement is pending (that figure's before-state would otherwise take the new
// work with it on a later cancel; a tool finishing its own figure keeps it) and records the undo
// step. When the edit throws, the document is put back as it was before the step and the
// exception goes on to the command's caller.
//
//   TEditStep step(child, uaInvert);
//   InvertArea(child.Document(), ...);

#include <memory>

#include "editing/ActionBuffer.h"

class TMDIChild;
struct TDocumentState;

class TChangeScope {
 public:
  enum TStatus { csStatusAlways, csStatusWhenDue };
  explicit TChangeScope(TMDIChild& child, TStatus status = csStatusAlways);
  ~TChangeScope();
  TChangeScope(const TChangeScope&) = delete;
  TChangeScope& operator=(const TChangeScope&) = delete;

 private:
  TMDIChild& Child;
  TStatus Status;
};

class TEditStep {
 public:
  enum TPending { epWithdraw, epKeep };
  // A tool's step passes csStatusWhenDue: what it changes of the status (the Modified flag, the
  // focus) says so itself.
  TEditStep(TMDIChild& child, TUndoAction actionId, TPending pending = epWithdraw,
            TChangeScope::TStatus status = TChangeScope::csStatusAlways);
  ~TEditStep();
  TEditStep(const TEditStep&) = delete;
  TEditStep& operator=(const TEditStep&) = delete;

 private:
  TMDIChild& Child;
  std::unique_ptr<TDocumentState> Before;  // what a throwing edit puts back
  int Exceptions;                          // in flight when the step began
  TChangeScope Scope;                      // last: it notifies after the rollback
};
