// The import and export commands of the File menu: C64 import (with Open's fallback and the
// quiet import of dropped files), PRG/raw export, the simple viewer, and picture (BMP and PNG)
// import and export.
// The dialogs only hold choices; every file name comes through the prompts seam.
#include <QFileInfo>
#include <exception>

#include "shell/ChildWin.h"
#include "shell/LocalPath.h"
#include "shell/MainForm.h"
#include "shell/dialogs/ExportForm.h"
#include "shell/dialogs/ImportForm.h"
#include "transfer/C64Import.h"
#include "transfer/CharPadImport.h"
#include "transfer/CharsetExport.h"
#include "transfer/CtmExport.h"
#include "transfer/SimpleViewer.h"
#include "transfer/BitmapFile.h"
#include "view/CharsetGrid.h"

TFileDialogRequest TMainForm::ImportDialogRequest() {
  TFileDialogRequest request;
  request.Title = "Import Character Set";
  // Appended after the two first items, so a stored filter index keeps its meaning.
  request.Filters =
      "C64 File Images (*.c64 *.prg *.p00);;All Files (*.*);;"
      "All C64 Data (*.prg *.64c *.p00 *.c64 *.bin *.raw *.ctm)";
  request.MustExist = true;
  return request;
}

TFileDialogRequest TMainForm::ExportDialogRequest(const QString& title) {
  TFileDialogRequest request;
  request.Title = title;
  request.Filters = ".PRG Files (*.prg);;All Files (*.*)";
  request.ConfirmOverwrite = true;
  return request;
}

TFileDialogRequest TMainForm::ImportBMPDialogRequest() {
  TFileDialogRequest request;
  request.Title = "Import BMP";
  // PNG pictures import the same way; the dialog's first filter shows both.
  request.Filters = "Pictures (*.bmp *.png);;Windows Bitmap Files (*.bmp);;PNG Pictures (*.png)";
  request.MustExist = true;
  return request;
}

TFileDialogRequest TMainForm::ExportBMPDialogRequest() {
  TFileDialogRequest request;
  request.Title = "Export as BMP";
  // A name ending in .png is written as PNG (ExportBitmap goes by the name).
  request.Filters = "Windows Bitmap Files (*.bmp);;PNG Pictures (*.png)";
  request.DefaultSuffix = "bmp";
  request.ConfirmOverwrite = true;
  return request;
}

// --- C64 import ---

void TMainForm::FileImportExecute() {
  const QString name = Prompts().AskOpenFileName(this, ImportDialogRequest(), FImportDialog);
  if (name.isEmpty()) return;
  TImportForm& form = EnsureImportForm();
  form.SetFile(name);
  if (Prompts().RunDialog(&form) != QDialog::Accepted) return;
  ImportIntoNewWindow(form.FileName());
}

void TMainForm::ImportIntoNewWindow(const QString& fileName) {
  const TImportForm& form = EnsureImportForm();
  TOpenRequest how{TOpenRequest::okC64};
  how.Format = form.FormatCode();
  how.Offset = form.Offset();
  OpenIntoNewWindow(fileName, how);
}

bool TMainForm::TryImportFile(const QString& fileName) {
  if (!TImportForm::IsImportableFile(fileName)) return false;
  TImportForm& form = EnsureImportForm();
  form.SetFile(fileName);
  // The user may pick another file with "&Change"; the dialog's name is the one imported.
  if (Prompts().RunDialog(&form) == QDialog::Accepted) ImportIntoNewWindow(form.FileName());
  return true;
}

// --- PRG and raw export, simple viewer ---

void TMainForm::FileExportExecute() {
  FExportDialogTitle = "Export Character Set";
  QString name =
      Prompts().AskSaveFileName(this, ExportDialogRequest(FExportDialogTitle), FExportDialog);
  if (name.isEmpty()) return;
  // A name ending in .ctm is a CharPad project, as on the command line; none of the dialog's
  // formats and options applies to it.
  if (IsCharPadFile(LocalPath(name))) {
    if (TMDIChild* child = ActiveChild()) ExportCharPadProject(child->Document(), LocalPath(name));
    return;
  }
  TExportForm& form = EnsureExportForm();
  form.SetFile(name);
  // On the ".PRG Files" filter a bare name means a PRG file.
  if (FExportDialog.FilterIndex == 1 && QFileInfo(name).suffix().isEmpty()) {
    form.SetFile(name + ".prg");
  }
  if (TMDIChild* child = ActiveChild()) {
    form.SetCharCount(NormalizeCharset(child->Document()).Count);
    form.SetEcm(child->Ecm());
    const TSharedTileSet& tiles = child->Document().Tiles;
    form.SetTileCount(tiles ? tiles->Count() : 0);
  }
  if (Prompts().RunDialog(&form) != QDialog::Accepted) return;
  TMDIChild* child = ActiveChild();
  if (!child) return;
  if (IsCharPadFile(LocalPath(form.FileName()))) {  // chosen with "&Change"
    ExportCharPadProject(child->Document(), LocalPath(form.FileName()));
    return;
  }
  // A start address that is not a number throws here, before anything is written.
  const TExportOptions options = form.Options();
  ExportCharset(child->Document(), LocalPath(form.FileName()), options);
  UpdateStatus();
}

void TMainForm::FileExportSimpleViewerExecute() {
  FExportDialogTitle = "Export Simple Viewer";
  const QString name =
      Prompts().AskSaveFileName(this, ExportDialogRequest(FExportDialogTitle), FExportDialog);
  if (name.isEmpty()) return;
  if (TMDIChild* child = ActiveChild()) ExportSimpleViewer(child->Document(), LocalPath(name));
}

// --- BMP ---

void TMainForm::FileImportBMPExecute() {
  const QString name = Prompts().AskOpenFileName(this, ImportBMPDialogRequest(), FImportBMPDialog);
  if (name.isEmpty()) return;
  TOpenRequest how{TOpenRequest::okBitmap};
  how.Multicolor = FGlobalOptions.ImportBMPMulticolor;
  how.Dither = FGlobalOptions.ImportBMPDither;
  OpenIntoNewWindow(name, how);
}

void TMainForm::FileExportBMPExecute() {
  const QString name = Prompts().AskSaveFileName(this, ExportBMPDialogRequest(), FExportBMPDialog);
  if (name.isEmpty()) return;
  if (TMDIChild* child = ActiveChild()) ExportBitmap(child->Document(), LocalPath(name));
}
