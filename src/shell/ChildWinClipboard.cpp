// The document window's clipboard commands: Cut, Copy, Copy Text to Clipboard, Paste and the
// three mixing pastes (of our content or of a picture another program put there). The content is the main window's one CharsetClipboard; the grid
// operations (GridClipboard.h) move it, and the mouse routing finishes a placement.
#include <QDialog>

#include "clipboard/qt/CopyText.h"
#include "shell/ChildWin.h"
#include "shell/EditStep.h"
#include "shell/GridClipboard.h"
#include "shell/MainForm.h"
#include "shell/dialogs/CopyTextForm.h"
#include "shell/tools/PastePlacement.h"
#include "view/CharsetGrid.h"

void TMDIChild::actionCutExecute() {
  TEditStep step(*this, uaCut);
  CutToClipboard(*CharsetGrid(), MainForm->CharsetClipboard());
}

void TMDIChild::actionCopyExecute() {
  CancelPendingOperation();
  CopyToClipboard(*CharsetGrid(), MainForm->CharsetClipboard());
}

void TMDIChild::actionCopyTextExecute() {
  TCopyTextForm& form = MainForm->EnsureCopyTextForm();
  form.SetTextToClipboard(MainForm->TextToClipboard());
  const int result = MainForm->Prompts().RunDialog(&form);
  // The line stays as the user left it, for the next time and for the preferences.
  MainForm->SetTextToClipboard(form.TextToClipboard());
  if (result != QDialog::Accepted) return;
  CopyTextToClipboard(MainForm->CharsetClipboard(), &Document(), MainForm->TextToClipboard());
}

void TMDIChild::actionPasteExecute() {
  CancelPendingOperation();
  // A picture from another program is converted as it is fetched, dithered or not as the
  // options say now.
  MainForm->CharsetClipboard().DitherPictures = MainForm->GlobalOptions().DitherOnPaste;
  if (MainForm->GlobalOptions().QuickPaste) {
    TEditStep step(*this, uaPaste);
    QuickPaste(*CharsetGrid(), MainForm->CharsetClipboard(), 0);
    return;
  }
  BeginPastePlacement(*CharsetGrid(), MainForm->CharsetClipboard(), 0);
  // Pending only when a placement really began: a click must not record an empty "Paste".
  PastePlacement().Started(0, CharsetGrid()->Placement().Active);
}

void TMDIChild::BeginOver() {
  BeginMix(1);
}
void TMDIChild::BeginUnder() {
  BeginMix(2);
}
void TMDIChild::BeginXOR() {
  BeginMix(3);
}

void TMDIChild::BeginMix(int mode) {
  CancelPendingOperation();
  MainForm->CharsetClipboard().DitherPictures = MainForm->GlobalOptions().DitherOnPaste;
  BeginPastePlacement(*CharsetGrid(), MainForm->CharsetClipboard(), mode);
  PastePlacement().Started(mode, CharsetGrid()->Placement().Active);
}
