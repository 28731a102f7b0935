// Extended color mode in a document window: the mode's command, its undo step, and keeping the
// grid, the window's attributes, the Colors window and the status bar in step with it.
#include "shell/ChildWin.h"
#include "shell/EditStep.h"
#include "shell/MainForm.h"
#include "view/CharsetGrid.h"

void TMDIChild::SetEcm(bool value) {
  CharsetGrid()->SetEcm(value);
  if (Attributes) {
    if (value) Attributes->SetMulticolor(false);
    Attributes->SetEcm(value);
  }
  MainForm->RepaintColorForm();
  MainForm->UpdateStatus();
}

void TMDIChild::UserSetEcm(bool value) {
  if (value == Ecm()) return;
  // Its own step each time, so that undo goes back to the mode before, multicolor included.
  ResetUndoMerge();
  TEditStep step(*this, uaEcm);
  SetEcm(value);
  Document().SetModified();
}

void TMDIChild::ToggleEcm() {
  UserSetEcm(!Ecm());
}

void TMDIChild::SyncModeFromDocument() {
  const bool ecm = Ecm();
  SetMulticolor(Document().Multicolor);
  SetEcm(ecm);
}
