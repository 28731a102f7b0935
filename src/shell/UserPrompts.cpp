/*
 * Asks the user for file names and choices through modal Qt dialogs. Both file prompts take the
 * same path: PrepareFileDialog sets up the dialog from the request and the remembered state,
 * exec() waits for the user, and Finish writes the result back to the state. A cancelled file
 * dialog returns an empty string before Finish runs, so the state and the working folder stay as
 * they were.
 */
#include "shell/UserPrompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

void PrepareFileDialog(QFileDialog& dialog, const TFileDialogRequest& request,
                       const TFileDialogState& state) {
  dialog.setWindowTitle(request.Title);
  dialog.setNameFilters(request.Filters.split(";;"));
  const QStringList filters = dialog.nameFilters();
  // The index is 1-based: with three filters, 3 selects filters[2], while 0 or 4 selects nothing
  // here and leaves the dialog's own choice.
  if (state.FilterIndex >= 1 && state.FilterIndex <= filters.size()) {
    dialog.selectNameFilter(filters[state.FilterIndex - 1]);
  }
  if (!request.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.DefaultSuffix);
  // A folder that is no longer there counts as none, so the dialog falls back to the working
  // folder.
  const bool ownFolder = !request.Folder.isEmpty() && QFileInfo(request.Folder).isDir();
  dialog.setDirectory(ownFolder ? request.Folder : QDir::currentPath());
  // Only the base name is passed, since a full remembered path could move the dialog out of the
  // folder just set.
  if (!state.FileName.isEmpty()) dialog.selectFile(QFileInfo(state.FileName).fileName());
}

namespace {

QString Finish(QFileDialog& dialog, TFileDialogState& state) {
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return {};
  state.FileName = files.first();
  // indexOf gives -1 for a filter not in the list, which becomes 0 here and is then raised to 1,
  // the first filter.
  state.FilterIndex = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
  if (state.FilterIndex < 1) state.FilterIndex = 1;
  // The dialog leaves the working folder where the user went, for the next dialog and for
  // relative names.
  QDir::setCurrent(QFileInfo(state.FileName).absolutePath());
  return state.FileName;
}

}  // namespace

QString TUserPrompts::AskOpenFileName(QWidget* parent, const TFileDialogRequest& request,
                                      TFileDialogState& state) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(request.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  PrepareFileDialog(dialog, request, state);
  if (dialog.exec() != QDialog::Accepted) return {};
  return Finish(dialog, state);
}

QString TUserPrompts::AskSaveFileName(QWidget* parent, const TFileDialogRequest& request,
                                      TFileDialogState& state) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
  PrepareFileDialog(dialog, request, state);
  // A refused name runs the same dialog again, until the user picks another name or cancels.
  for (;;) {
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    // A read-only target is refused here rather than failing later when it is written.
    if (!files.isEmpty() && QFileInfo::exists(files.first()) &&
        !QFileInfo(files.first()).isWritable()) {
      QMessageBox::warning(&dialog, dialog.windowTitle(),
                           files.first() + " is read-only.\nUse a different name.");
      continue;
    }
    return Finish(dialog, state);
  }
}

TAnswer TUserPrompts::AskYesNoCancel(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Information, "Information", text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TAnswer::Yes;
    case QMessageBox::No:
      return TAnswer::No;
    // Closing the box or pressing Escape also ends here.
    default:
      return TAnswer::Cancel;
  }
}

int TUserPrompts::AskChoice(QWidget* parent, const QString& text, const QStringList& choices) {
  QMessageBox box(QMessageBox::Warning, "Glyphorix", text, QMessageBox::NoButton, parent);
  QList<QAbstractButton*> buttons;
  for (int i = 0; i < choices.size(); ++i)
    buttons.append(box.addButton(
        choices[i], i + 1 == choices.size() ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
  if (!buttons.isEmpty()) {
    box.setEscapeButton(buttons.last());
    // Enter takes the last choice too, so a hasty key press picks the way out.
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.last()));
  }
  box.exec();
  // Without a recorded click indexOf gives -1, which counts as the last choice: 2 of three. An
  // empty list returns -1.
  const int chosen = int(buttons.indexOf(box.clickedButton()));
  return chosen < 0 ? int(choices.size()) - 1 : chosen;
}

void TUserPrompts::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, "Glyphorix", text);
}

int TUserPrompts::RunDialog(QDialog* dialog) {
  return dialog->exec();
}
