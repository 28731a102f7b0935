// File > Export Screen... (the screen's codes, color RAM, picture or viewer, through the Export
// Screen dialog) and File > Export as CharPad Project... (the document as a version 7 project).
// Like the other exports, every file name comes through the prompts seam and a file that cannot
// be written is reported by RunCommand, the old file left as it was.
#include "shell/ChildWin.h"
#include "shell/LocalPath.h"
#include "shell/MainForm.h"
#include "shell/dialogs/ScreenExportForm.h"
#include "transfer/CtmExport.h"
#include "transfer/ScreenExport.h"

TFileDialogRequest TMainForm::ExportScreenDialogRequest() {
  TFileDialogRequest request;
  request.Title = "Export Screen";
  // The part and format are the Export Screen dialog's choice; the filters only show the files.
  request.Filters =
      "All Files (*.*);;.PRG Files (*.prg);;PNG Pictures (*.png);;Windows Bitmap Files (*.bmp)";
  request.ConfirmOverwrite = true;
  return request;
}

TFileDialogRequest TMainForm::ExportCharPadDialogRequest() {
  TFileDialogRequest request;
  request.Title = "Export as CharPad Project";
  request.Filters = "CharPad Projects (*.ctm);;All Files (*.*)";
  request.DefaultSuffix = "ctm";
  request.ConfirmOverwrite = true;
  return request;
}

TScreenExportForm& TMainForm::EnsureScreenExportForm() {
  if (!ScreenExportForm) {
    ScreenExportForm = new TScreenExportForm(this);
    ScreenExportForm->ChooseFileName = [this] {
      return Prompts().AskSaveFileName(ScreenExportForm, ExportScreenDialogRequest(),
                                       FExportScreenDialog);
    };
  }
  return *ScreenExportForm;
}

bool TMainForm::ActiveHasScreen() const {
  const TMDIChild* child = ActiveChild();
  return child && child->Document().Screen;
}

void TMainForm::FileExportScreenExecute() {
  if (!ActiveHasScreen()) return;
  const QString name =
      Prompts().AskSaveFileName(this, ExportScreenDialogRequest(), FExportScreenDialog);
  if (name.isEmpty()) return;
  TScreenExportForm& form = EnsureScreenExportForm();
  form.SetFile(name);
  if (Prompts().RunDialog(&form) != QDialog::Accepted) return;
  TMDIChild* child = ActiveChild();
  if (!child || !child->Document().Screen) return;
  // A start address, label prefix or segment the dialog cannot take throws here, before anything
  // is written.
  const TScreenExportOptions options = form.Options();
  ExportScreen(child->Document(), LocalPath(form.FileName()), options);
}

void TMainForm::FileExportCharPadExecute() {
  const QString name =
      Prompts().AskSaveFileName(this, ExportCharPadDialogRequest(), FExportCharPadDialog);
  if (name.isEmpty()) return;
  if (TMDIChild* child = ActiveChild()) ExportCharPadProject(child->Document(), LocalPath(name));
}
