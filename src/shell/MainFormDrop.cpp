// Files dropped on the main window and files named on the command line. Both deliver the same
// three events (start, one item per name, finish); the finish opens the collected names quietly.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <exception>

#include "document/CharsetFile.h"
#include "shell/ChildWin.h"
#include "shell/LocalPath.h"
#include "shell/MainForm.h"
#include "transfer/LongPath.h"
#include "view/CharsetGrid.h"

namespace {

// Only existing regular files are opened; folders, devices and names that are not there are
// skipped without a word.
bool IsOpenableFile(const QString& fileName) {
  const QFileInfo info(fileName);
  return info.exists() && info.isFile();
}

}  // namespace

void TMainForm::DnDFormDnDStart() {
  FPendingFiles.clear();
}

void TMainForm::DnDFormDnDItem(const QString& fileName) {
  if (IsOpenableFile(fileName)) FPendingFiles.append(fileName);
}

void TMainForm::DnDRunDnDItem(const QString& fileName) {
  if (!IsOpenableFile(fileName)) return;
  FPendingFiles.append(
      QString::fromLocal8Bit(ExpandLongPath(LocalPath(fileName)).c_str()));
}

void TMainForm::DnDFormDnDFinish() {
  OpenFileList();
}

void TMainForm::OpenFileList() {
  const QStringList files = FPendingFiles;
  FPendingFiles.clear();
  for (const QString& name : files) OpenFileQuietly(name);
}

void TMainForm::OpenFileQuietly(const QString& fileName) {
  // A file that opens neither way leaves no window and no message.
  OpenIntoNewWindow(fileName, {TOpenRequest::okQuiet});
}

void TMainForm::ProcessCommandLine(const QStringList& arguments) {
  DnDFormDnDStart();
  for (qsizetype i = 1; i < arguments.size(); ++i) DnDRunDnDItem(arguments[i]);
  DnDFormDnDFinish();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  DnDFormDnDStart();
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) DnDFormDnDItem(url.toLocalFile());
  }
  event->acceptProposedAction();
  RunCommand([this] { DnDFormDnDFinish(); });
}
