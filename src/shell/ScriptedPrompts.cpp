/*
 * Every question is recorded before its answer is drawn from a queue, so one that falls back to
 * the default is still logged.
 */
#include "shell/ScriptedPrompts.h"

#include <QDialog>

namespace {

// Removes the front answer, so each serves once. T is deduced from both arguments, so the fallback
// must have exactly the queue's element type.
template <class T>
T Next(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  T value = queue.front();
  queue.pop_front();
  return value;
}

}  // namespace

QString TScriptedPrompts::AskOpenFileName(QWidget*, const TFileDialogRequest& request,
                                          TFileDialogState& state) {
  ++FileDialogsShown;
  FileRequests.append(request);
  const QString name = Next(OpenFileNames, QString());
  // A cancel, scripted or by default, leaves the caller's state.FileName as it was.
  if (!name.isEmpty()) state.FileName = name;
  return name;
}

QString TScriptedPrompts::AskSaveFileName(QWidget*, const TFileDialogRequest& request,
                                          TFileDialogState& state) {
  ++FileDialogsShown;
  FileRequests.append(request);
  const QString name = Next(SaveFileNames, QString());
  if (!name.isEmpty()) state.FileName = name;
  return name;
}

TAnswer TScriptedPrompts::AskYesNoCancel(QWidget*, const QString& text) {
  Questions.append(text);
  return Next(Answers, TAnswer::Cancel);
}

int TScriptedPrompts::AskChoice(QWidget*, const QString& text, const QStringList& choices) {
  Questions.append(text);
  ChoicesOffered.append(choices);
  // With three choices and no answer left this gives 2; an empty list would give -1.
  return Next(Choices, int(choices.size()) - 1);
}

void TScriptedPrompts::ShowError(QWidget*, const QString& text) {
  Errors.append(text);
}

int TScriptedPrompts::RunDialog(QDialog* dialog) {
  DialogsRun.append(dialog);
  return DialogHandler ? DialogHandler(dialog) : int(QDialog::Rejected);
}
