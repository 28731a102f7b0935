// Creating, naming, opening, saving and closing document windows.
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "document/CharsetFile.h"
#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "view/CharsetGrid.h"

namespace {

std::string LocalPath(const QString& fileName) {
  return fileName.toLocal8Bit().toStdString();
}

// The window is released (its sub-window with it) when a load into it fails.
struct TChildGuard {
  TMDIChild* Child;
  ~TChildGuard() {
    if (!Child) return;
    QWidget* sub = Child->parentWidget();
    Child->HasFileName = false;
    Child->Document().ClearModified();  // nothing to ask about: it never held the user's work
    if (sub) {
      delete sub;
    } else {
      delete Child;
    }
  }
};

}  // namespace

TFileDialogRequest TMainForm::OpenDialogRequest() {
  TFileDialogRequest request;
  request.Title = "Open";
  request.Filters = "Glyphorix C64 Charset Files (*.gcs);;All Files (*.*)";
  request.DefaultSuffix = "gcs";
  request.MustExist = true;
  return request;
}

TFileDialogRequest TMainForm::SaveDialogRequest() {
  TFileDialogRequest request;
  request.Title = "Save As";
  request.Filters = "Glyphorix C64 Charset Files (*.gcs);;All Files (*.*)";
  request.DefaultSuffix = "gcs";
  request.ConfirmOverwrite = true;
  return request;
}

TMDIChild* TMainForm::CreateChild() {
  auto* child = new TMDIChild(this);
  QMdiSubWindow* sub = MdiArea->addSubWindow(child);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  child->ApplyAttributes(DefaultAttributes);
  sub->resize(392, 247);
  sub->show();
  MdiArea->setActiveSubWindow(sub);
  SubWindowActivated(sub);
  return child;
}

QList<TMDIChild*> TMainForm::Children() const {
  QList<TMDIChild*> children;
  for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
    // A closed window lingers until its deferred deletion; it no longer counts.
    if (sub->isHidden()) continue;
    if (auto* child = qobject_cast<TMDIChild*>(sub->widget())) children.append(child);
  }
  return children;
}

QString TMainForm::NextUntitledName() const {
  return QString("Untitled %1").arg(Children().size() + 1);
}

TMDIChild* TMainForm::ActiveChild() const {
  QMdiSubWindow* sub = MdiArea->currentSubWindow();
  if (!sub || (sub->isHidden())) {
    return nullptr;
  }
  return qobject_cast<TMDIChild*>(sub->widget());
}

bool TMainForm::HasActiveChild() const {
  return ActiveChild() != nullptr;
}

void TMainForm::FileNewExecute() {
  const QString name = NextUntitledName();
  TMDIChild* child = CreateChild();
  child->setWindowTitle(name);
}

void TMainForm::FileOpenExecute() {
  const QString name = Prompts().AskOpenFileName(this, OpenDialogRequest(), OpenDialog);
  if (!name.isEmpty()) OpenFile(name);
}

void TMainForm::OpenFile(const QString& fileName) {
  try {
    TChildGuard guard{CreateChild()};
    LoadIntoChild(guard.Child, fileName);
    guard.Child = nullptr;
  } catch (const ECharsetFileException&) {
    // The half-made window is gone by now. C64 files get the Import dialog instead of the
    // format error; any other file reports it.
    if (!TryImportFile(fileName)) throw;
  }
}

void TMainForm::LoadIntoChild(TMDIChild* child, const QString& fileName) {
  child->CharsetGrid->LoadFromFile(LocalPath(fileName));
  child->HasFileName = true;
  child->FileName = fileName;
  child->setWindowTitle(fileName);
  child->SyncFromGrid();
  UpdateStatus();
}

bool TMainForm::SaveChildAs(TMDIChild* child) {
  TFileDialogState state = SaveDialog;
  TFileDialogRequest request = SaveDialogRequest();
  if (child->HasFileName) {
    state.FileName = child->FileName;
    request.Folder = QFileInfo(child->FileName).absolutePath();
  }
  const QString name = Prompts().AskSaveFileName(this, request, state);
  if (name.isEmpty()) return false;
  SaveDialog = state;
  // A failed write throws here and leaves the name and caption as they were.
  child->Document().SaveToFile(LocalPath(name));
  child->FileName = name;
  child->setWindowTitle(name);
  child->HasFileName = true;
  UpdateStatus();
  return true;
}

bool TMainForm::SaveChild(TMDIChild* child) {
  if (!child->HasFileName) return SaveChildAs(child);
  child->Document().SaveToFile(LocalPath(child->FileName));
  UpdateStatus();
  return true;
}

void TMainForm::FileSaveExecute() {
  if (TMDIChild* child = ActiveChild()) SaveChild(child);
}

void TMainForm::FileSaveAsExecute() {
  if (TMDIChild* child = ActiveChild()) SaveChildAs(child);
}

void TMainForm::FileCloseExecute() {
  if (TMDIChild* child = ActiveChild()) {
    if (QWidget* sub = child->parentWidget()) sub->close();
  }
}
