// The document window's commands for a document with a screen.
#include "editing/DuplicateCharacters.h"
#include "shell/ChildWin.h"
#include "shell/EditStep.h"
#include "shell/MainForm.h"

bool TMDIChild::HasScreen() const {
  return Document().Screen != nullptr;
}

void TMDIChild::RemoveDuplicates() {
  if (!HasScreen()) return;
  // Counted first: nothing to merge leaves no undo step behind.
  const int count = CountDuplicateCharacters(Document());
  if (count > 0) {
    TEditStep step(*this, uaRemoveDuplicates);
    RemoveDuplicateCharacters(Document());
  }
  const QString text = count == 0   ? QString("No duplicate characters to merge.")
                       : count == 1 ? QString("Merged 1 duplicate character.")
                                    : QString("Merged %1 duplicate characters.").arg(count);
  MainForm->Prompts().AskChoice(this, text, {"OK"});
}
