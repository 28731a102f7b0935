#pragma once
// A TUserPrompts that answers from a script instead of asking anybody: for tests of the windows
// and for driving the program without a person. Each question takes the next scripted answer of
// its kind, or a safe default (Cancel, no file name, dialog rejected) when the script is used up.
// Every question is recorded, so a test can check what the user would have seen.

#include <QStringList>
#include <deque>
#include <functional>

#include "shell/UserPrompts.h"

class TScriptedPrompts : public TUserPrompts {
 public:
  std::deque<QString> OpenFileNames;  // "" = the user cancelled
  std::deque<QString> SaveFileNames;
  std::deque<TAnswer> Answers;
  std::deque<int> Choices;  // indexes into AskChoice's choices; used up: the last one (Cancel)
  // Runs for each modal dialog instead of exec(); returns the dialog's result. Without it every
  // dialog is rejected.
  std::function<int(QDialog*)> DialogHandler;

  QStringList Questions;  // texts of the Yes/No/Cancel and choice boxes, in order
  QList<QStringList> ChoicesOffered;  // each choice box's buttons, in order
  QStringList Errors;     // texts of the error boxes
  QList<QDialog*> DialogsRun;
  QList<TFileDialogRequest> FileRequests;  // every file dialog's request, in order
  int FileDialogsShown = 0;

  QString AskOpenFileName(QWidget* parent, const TFileDialogRequest& request,
                          TFileDialogState& state) override;
  QString AskSaveFileName(QWidget* parent, const TFileDialogRequest& request,
                          TFileDialogState& state) override;
  TAnswer AskYesNoCancel(QWidget* parent, const QString& text) override;
  int AskChoice(QWidget* parent, const QString& text, const QStringList& choices) override;
  void ShowError(QWidget* parent, const QString& text) override;
  int RunDialog(QDialog* dialog) override;
};
