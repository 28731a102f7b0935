// Creating, naming, opening, saving and closing document windows.
#include <sys/stat.h>

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <memory>

#include "document/CharsetFile.h"
#include "transfer/C64Import.h"
#include "shell/dialogs/KeepCharsForm.h"
#include "transfer/CharPadImport.h"
#include "shell/ChildWin.h"
#include "shell/LocalPath.h"
#include "shell/MainForm.h"
#include "shell/SubWindowTitle.h"
#include "view/CharsetGrid.h"

namespace {

QString ImportedCaption(const QString& fileName) {
  return "Imported from " + fileName;
}

// The window whose document is the file fileName names, however it is spelt (another path, a
// link); nullptr when none is.
TMDIChild* ChildOfFile(const QList<TMDIChild*>& children, const QString& fileName) {
  struct stat wanted {};
  if (::stat(fileName.toLocal8Bit().constData(), &wanted) != 0) return nullptr;
  for (TMDIChild* child : children) {
    const TCharsetSession& session = child->Session();
    struct stat st {};
    if (session.HasFileName() && ::stat(session.FileName().toLocal8Bit().constData(), &st) == 0 &&
        st.st_dev == wanted.st_dev && st.st_ino == wanted.st_ino)
      return child;
  }
  return nullptr;
}

// Pictures come in through Import BMP; the native reader can only say they are not its format.
bool IsPictureFileName(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  return suffix == "bmp" || suffix == "png";
}

// Why a file did not open as a native one, named as every other open error names its file.
[[noreturn]] void ThrowNamedOpenError(const QString& fileName, const QString& why) {
  throw ECharsetFileException(
      QString("Cannot open file \"%1\": %2").arg(fileName, why).toLocal8Bit().toStdString());
}

}  // namespace

TFileDialogRequest TMainForm::OpenDialogRequest() {
  TFileDialogRequest request;
  request.Title = "Open";
  // Open takes CharPad projects directly; their filter comes after the first two, so a stored
  // filter index keeps its meaning.
  request.Filters =
      "Glyphorix C64 Charset Files (*.gcs);;All Files (*.*);;CharPad Projects (*.ctm)";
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
  QMdiSubWindow* sub = FMdiArea->addSubWindow(child);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  ElideTitleInTheMiddle(sub);
  child->ApplyAttributes(FDefaultAttributes);
  sub->resize(392, 247);
  sub->show();
  FMdiArea->setActiveSubWindow(sub);
  SubWindowActivated(sub);
  return child;
}

QList<TMDIChild*> TMainForm::Children() const {
  QList<TMDIChild*> children;
  for (QMdiSubWindow* sub : FMdiArea->subWindowList()) {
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
  QMdiSubWindow* sub = FMdiArea->currentSubWindow();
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
  const QString name = Prompts().AskOpenFileName(this, OpenDialogRequest(), FOpenDialog);
  if (!name.isEmpty()) OpenFile(name);
}

void TMainForm::OpenFile(const QString& fileName) {
  try {
    OpenIntoNewWindow(fileName, {TOpenRequest::okNative});
  } catch (const ECharsetFileException& e) {
    // A CharPad project says where its characters are, so it needs no Import dialog; other C64
    // files get the dialog instead of the format error; a picture is pointed to its import; any
    // other file reports the error under its name.
    if (IsCharPadFile(LocalPath(fileName)))
      OpenIntoNewWindow(fileName, {TOpenRequest::okCharPad});
    else if (IsPictureFileName(fileName))
      ThrowNamedOpenError(fileName, "This is a picture; use File > Import BMP to open it");
    else if (!TryImportFile(fileName))
      ThrowNamedOpenError(fileName, QString::fromLocal8Bit(e.what()));
  }
}

void TMainForm::DiscardChild(TMDIChild* child) {
  child->Session().Forget();  // nothing to ask about: it never held the user's work
  auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
  if (!sub) {
    delete child;
    return;
  }
  FMdiArea->removeSubWindow(sub);
  if (FLastActive == sub) FLastActive = nullptr;
  delete sub;
}

std::optional<TCharPadKeep> TMainForm::AskCharactersToKeep(const TCtmProject& project,
                                                           const QString& fileName) {
  TKeepCharsForm form(project, fileName, this);
  if (Prompts().RunDialog(&form) != QDialog::Accepted) return std::nullopt;
  return form.Keep();
}

bool TMainForm::OpenIntoNewWindow(const QString& fileName, const TOpenRequest& how) {
  const auto KeepChooser = [this](const QString& name) -> TKeepChooser {
    return [this, name](const TCtmProject& project) { return AskCharactersToKeep(project, name); };
  };
  // A file open in a window already is shown there: two windows on one file would each save
  // over the other's edits.
  if (how.Kind == TOpenRequest::okNative || how.Kind == TOpenRequest::okQuiet) {
    if (TMDIChild* open = ChildOfFile(Children(), fileName)) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget()))
        FMdiArea->setActiveSubWindow(sub);
      UpdateStatus();
      return true;
    }
  }
  // Closes the new window without asking when the file meant for it did not arrive, unless the
  // window was kept (Child set to nullptr).
  struct TChildGuard {
    TMainForm& Main;
    TMDIChild* Child;
    ~TChildGuard() {
      if (Child) Main.DiscardChild(Child);
    }
  } guard{*this, CreateChild()};
  TMDIChild* child = guard.Child;
  TCharsetSession& session = child->Session();
  try {
    switch (how.Kind) {
      case TOpenRequest::okNative:
        session.Load(fileName);
        break;
      case TOpenRequest::okQuiet:
        try {
          session.Load(fileName);
        } catch (const ECharsetFileException&) {
          // Not a native file: a CharPad project or C64 data, by the extension at offset 0,
          // without a dialog.
          const std::string local = LocalPath(fileName);
          if (!IsCharPadFile(local))
            session.ImportC64(fileName, FormatForFile(local), 0);
          else if (!session.ImportCharPad(fileName, KeepChooser(fileName)))
            return false;
        }
        break;
      case TOpenRequest::okC64:
        child->setWindowTitle(ImportedCaption(fileName));
        // A file that is not there leaves the empty window as it is.
        if (QFileInfo::exists(fileName)) session.ImportC64(fileName, how.Format, how.Offset);
        break;
      case TOpenRequest::okBitmap:
        child->setWindowTitle(ImportedCaption(fileName));
        session.ImportBitmap(fileName, how.Multicolor, how.Dither);
        break;
      case TOpenRequest::okCharPad:
        child->setWindowTitle(ImportedCaption(fileName));
        if (!session.ImportCharPad(fileName, KeepChooser(fileName))) return false;
        break;
    }
  } catch (const std::exception&) {
    // The window goes before the error is shown (or, quietly, forgotten).
    DiscardChild(guard.Child);
    guard.Child = nullptr;
    UpdateStatus();
    if (how.Kind == TOpenRequest::okQuiet) return false;
    throw;
  }
  guard.Child = nullptr;
  child->setWindowTitle(session.HasFileName() ? fileName : ImportedCaption(fileName));
  // A file or project that brings a screen shows it at once.
  if (child->Document().Screen) child->ShowScreenWindow();
  child->ShowReplacedDocument();
  UpdateStatus();
  return true;
}

bool TMainForm::SaveChildAs(TMDIChild* child) {
  TCharsetSession& session = child->Session();
  TFileDialogState state = FSaveDialog;
  TFileDialogRequest request = SaveDialogRequest();
  if (session.HasFileName()) {
    state.FileName = session.FileName();
    request.Folder = QFileInfo(session.FileName()).absolutePath();
  }
  const QString name = Prompts().AskSaveFileName(this, request, state);
  if (name.isEmpty()) return false;
  FSaveDialog = state;
  // A failed write throws here and leaves the name and caption as they were.
  if (!WriteAskingIfProtected(name, [&](bool force) { session.SaveAs(name, force); })) return false;
  child->setWindowTitle(name);
  UpdateStatus();
  return true;
}

bool TMainForm::SaveChild(TMDIChild* child) {
  TCharsetSession& session = child->Session();
  if (!session.HasFileName()) return SaveChildAs(child);
  if (session.FileChangedElsewhere()) {
    const QString text = QString(
                             "%1 has been changed by another program since it was opened or "
                             "saved here. Overwrite it with this window's version?")
                             .arg(QFileInfo(session.FileName()).fileName());
    switch (Prompts().AskChoice(this, text, {"Overwrite", "Save As...", "Cancel"})) {
      case 0:
        break;
      case 1:
        return SaveChildAs(child);
      default:
        return false;
    }
  }
  if (!WriteAskingIfProtected(session.FileName(), [&](bool force) { session.Save(force); }))
    return false;
  UpdateStatus();
  return true;
}

bool TMainForm::WriteAskingIfProtected(const QString& fileName,
                                       const std::function<void(bool force)>& write) {
  try {
    write(false);
  } catch (const EWriteProtected&) {
    // Root could write it unasked; a file without write permission was protected on purpose.
    const QString text =
        QString("%1 is write-protected. Overwrite it anyway?").arg(QFileInfo(fileName).fileName());
    if (Prompts().AskChoice(this, text, {"Overwrite Anyway", "Cancel"}) != 0) return false;
    write(true);
  }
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
