/*
 * Ties one document to the file it came from or was saved to. Load, Save and SaveAs record the
 * file's stamp, which FileChangedElsewhere later compares with the file on disk. The imports
 * change only the document and leave name and stamp alone. Effects run on the same document, each
 * request being passed on to the matching TEffects method.
 */
#include "shell/CharsetSession.h"

#include "document/CharsetDocument.h"
#include "editing/Effects.h"
#include "shell/LocalPath.h"
#include "shell/palettes/PaletteHost.h"
#include "transfer/C64Import.h"
#include "transfer/CharPadImport.h"
#include "transfer/BitmapFile.h"

namespace {

TSaveOptions DesktopSave(bool overwriteWriteProtected) {
  TSaveOptions options;
  // Writing into a pipe or a device makes no document file, and could wait for a reader.
  options.RegularFilesOnly = true;
  options.OverwriteWriteProtected = overwriteWriteProtected;
  return options;
}

}  // namespace

TCharsetSession::TCharsetSession() : Doc(std::make_shared<TCharsetDocument>()) {}

TCharsetSession::~TCharsetSession() = default;

// Drops the tie to the file but keeps the document's content, which then counts as unmodified.
void TCharsetSession::Forget() {
  Named = false;
  Name.clear();
  Stamp = {};
  Doc->ClearModified();
}

void TCharsetSession::Load(const QString& fileName) {
  // Loading comes first, so if it throws, the session keeps its former name and stamp.
  Doc->LoadFromFile(LocalPath(fileName));
  Name = fileName;
  Named = true;
  Stamp = StampFile(LocalPath(fileName));
}

void TCharsetSession::ImportC64(const QString& fileName, int format, int offset) {
  ImportC64File(*Doc, LocalPath(fileName), format, offset);
}

// The :: in the call is needed to reach the free function, as the plain name would find this
// method.
void TCharsetSession::ImportBitmap(const QString& fileName, bool multicolor, bool dither) {
  ::ImportBitmap(*Doc, LocalPath(fileName), multicolor, dither);
}

// Returns false only when the chooser is asked and gives no answer; the document is still
// untouched then, as the project is applied last. The chooser is asked only above 256 characters,
// and without one the project is applied as read.
bool TCharsetSession::ImportCharPad(const QString& fileName, const TKeepChooser& choose) {
  const std::string local = LocalPath(fileName);
  TCharPadProject project = ReadCharPadFile(local);
  if (choose && project.CharacterCount > 256) {
    const std::optional<TCharPadKeep> keep = choose(project.Project);
    if (!keep) return false;
    project = KeepCharPadCharacters(project.Project, *keep, local);
  }
  ApplyCharPadProject(*Doc, project);
  return true;
}

// Writes to the current name, so the session needs one before this is called.
void TCharsetSession::Save(bool overwriteWriteProtected) {
  Stamp = Doc->SaveToFile(LocalPath(Name), DesktopSave(overwriteWriteProtected));
}

void TCharsetSession::SaveAs(const QString& fileName, bool overwriteWriteProtected) {
  // A failed write throws here and leaves the name as it was.
  Stamp = Doc->SaveToFile(LocalPath(fileName), DesktopSave(overwriteWriteProtected));
  Name = fileName;
  Named = true;
}

bool TCharsetSession::FileChangedElsewhere() const {
  // A session without a name answers false before any file is looked at.
  return Named && FileChangedSince(LocalPath(Name), Stamp);
}

// The request's Kind decides which of its other fields are read. Most effects work on the pixel
// area; inserting and deleting blocks ignore it and use only the left column and top row of
// `cells`.
void TCharsetSession::ApplyEffect(TEffects& effects, const TEffectRequest& request,
                                  const TPixelArea& area, QRect cells) {
  switch (request.Kind) {
    case ekShift:
      effects.ShiftArea(*Doc, area, request.Dx, request.Dy, request.Wrap);
      break;
    case ekFlipHorizontal:
      effects.FlipAreaHorizontal(*Doc, area);
      break;
    case ekFlipVertical:
      effects.FlipAreaVertical(*Doc, area);
      break;
    case ekRotate:
      effects.RotateArea(*Doc, area, request.Degrees);
      break;
    case ekScale:
      effects.ScaleArea(*Doc, area, request.UpperLeftOrigin, request.ScaleX, request.ScaleY,
                        request.Factor);
      break;
    case ekJustify:
      effects.JustifyArea(*Doc, area, request.Horizontal, request.Where);
      break;
    case ekInvert:
      effects.InvertArea(*Doc, area);
      break;
    case ekClear:
      effects.ClearArea(*Doc, area);
      break;
    case ekFill:
      effects.FillArea(*Doc, area, uint8_t(request.ColorSlot));
      break;
    case ekInsertBlock:
      effects.InsertBlock(*Doc, request.Mode, cells.left(), cells.top());
      break;
    case ekDeleteBlock:
      effects.DeleteBlock(*Doc, request.Mode, cells.left(), cells.top());
      break;
  }
}
