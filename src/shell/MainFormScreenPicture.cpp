// File > Import Screen Picture...: a picture as a set plus its screen in a new window, or only a
// screen over the active window's set. Every question goes through the prompts seam.
#include <QFileInfo>

#include "shell/ChildWin.h"
#include "shell/LocalPath.h"
#include "shell/MainForm.h"
#include "transfer/ScreenPicture.h"

namespace {

TFileDialogRequest ScreenPictureDialogRequest() {
  TFileDialogRequest request;
  request.Title = "Import Screen Picture";
  request.Filters = "Pictures (*.bmp *.png);;Windows Bitmap Files (*.bmp);;PNG Pictures (*.png)";
  request.MustExist = true;
  return request;
}

TFileDialogState& ScreenPictureDialogState() {
  static TFileDialogState state;
  return state;
}

QString ReportText(const TScreenPictureReport& report) {
  QStringList lines;
  for (const std::string& line : DescribeScreenPicture(report))
    lines << QString::fromStdString(line);
  return lines.join('\n');
}

}  // namespace

void TMainForm::FileImportScreenPictureExecute() {
  const QString name =
      Prompts().AskOpenFileName(this, ScreenPictureDialogRequest(), ScreenPictureDialogState());
  if (name.isEmpty()) return;
  const QString shown = QFileInfo(name).fileName();
  TScreenPictureOptions options;
  TCharsetBytes set{};
  TColorRAM setColors{};
  if (TMDIChild* active = ActiveChild()) {
    const int where =
        Prompts().AskChoice(this,
                            "Make a new character set of \"" + shown +
                                "\", or map it onto the set of \"" + active->windowTitle() + "\"?",
                            {"New Set", "Onto Current Set", "Cancel"});
    if (where == 2) return;
    if (where == 1) {
      set = active->Document().PackCharset();
      setColors = active->Document().ColorRAM;
      options.OntoSet = &set;
    }
  }
  // Read first, so that a picture that cannot be a screen says so before any question, and the
  // question can say what the picture looks like.
  std::vector<uint8_t> transparent;
  const TRgbImage picture = ReadScreenPictureFile(LocalPath(name), &transparent);
  const TIndexedPicture indexed = IndexPicture(picture, &transparent);
  static const char* const kLooks[] = {"hi-res", "multicolor (double-wide pixels)",
                                       "multicolor beside hi-res cells (the C64 rule)"};
  const int kind =
      Prompts().AskChoice(this,
                          "How are the cells of \"" + shown + "\" to be taken? It looks drawn in " +
                              kLooks[int(RecogniseScreenPictureKind(indexed))] + ".",
                          {"Hi-res", "Multicolor", "Each Cell Its Own Kind (C64 Rule)", "Cancel"});
  if (kind == 3) return;
  options.Kind = kind == 0   ? TScreenPictureKind::Hires
                 : kind == 1 ? TScreenPictureKind::Multicolor
                             : TScreenPictureKind::C64Rule;
  const TScreenPicture result = ConvertScreenPicture(indexed, options);
  const QString report = ReportText(result.Report);
  // Merging changes what the picture shows: only with the user's yes.
  if (result.Report.MergedCells > 0) {
    if (Prompts().AskChoice(this,
                            report + "\n\nThe picture needs more than 256 characters. Merge the "
                                     "closest ones?",
                            {"Merge", "Cancel"}) != 0)
      return;
  }
  TMDIChild* child = CreateChild();
  child->setWindowTitle("Imported from " + name);
  TCharsetDocument& doc = child->Document();
  // Onto a set, the new window holds that set as it is, with its cells' colors.
  if (options.OntoSet) doc.ColorRAM = setColors;
  ApplyScreenPicture(doc, result);
  // As every import: a new window that holds only what the file gave is not yet an edit.
  doc.ClearModified();
  child->ShowReplacedDocument();
  UpdateStatus();
  if (result.Report.MergedCells == 0) Prompts().AskChoice(this, report, {"OK"});
}
