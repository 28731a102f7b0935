#pragma once
// One document as the user works with it: the data (a TCharsetDocument, whose change notices
// every view of it listens to), its undo history, its file name, loading, saving, the imports and
// the effects applied to it. No widget: the document window owns one and hands the document to
// the grids that show it; the main window decides which session a command goes to.

#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "document/FileIO.h"
#include "editing/ActionBuffer.h"
#include "transfer/CharPadImport.h"

class TCharsetDocument;
class TEffects;
struct TEffectRequest;
struct TPixelArea;

// Asked when a CharPad project has more characters than a set holds: which to keep, or none to
// cancel the import.
using TKeepChooser = std::function<std::optional<TCharPadKeep>(const TCtmProject&)>;

// How a file comes into a new document window (TMainForm::OpenIntoNewWindow).
struct TOpenRequest {
  enum TKind {
    okNative,   // a native file; anything else is an error
    okQuiet,    // a native file, else a CharPad project (.ctm) or C64 data by its extension at
                // offset 0; failures say nothing
    okC64,      // C64 data in Format at Offset (the Import dialog's choice)
    okBitmap,   // a picture, converted as Multicolor and Dither say
    okCharPad,  // a CharPad project: its characters, colors and multicolor flag
  };
  TKind Kind = okNative;
  int Format = 0;
  int Offset = 0;
  bool Multicolor = false;
  bool Dither = false;
};

class TCharsetSession {
 public:
  // A fresh document of its own.
  TCharsetSession();
  ~TCharsetSession();

  TCharsetDocument& Document() { return *Doc; }
  const TCharsetDocument& Document() const { return *Doc; }
  // For the views, which keep the document they show alive with it.
  const std::shared_ptr<TCharsetDocument>& SharedDocument() const { return Doc; }
  // The undo history; its hooks store into and restore from the document's snapshots.
  TActionBuffer& UndoBuffer() { return Undo; }
  const TActionBuffer& UndoBuffer() const { return Undo; }
  bool HasFileName() const { return Named; }
  const QString& FileName() const { return Name; }
  // The window never held the user's work (a failed open): nothing to name or ask about.
  void Forget();

  // Each leaves the document as it was when it throws. A successful load names the session;
  // an import does not (the imported set is not the file).
  void Load(const QString& fileName);
  void ImportC64(const QString& fileName, int format, int offset);
  void ImportBitmap(const QString& fileName, bool multicolor, bool dither);
  // A project of more than 256 characters asks `choose` which to keep (without one, the first
  // 256); false when the user cancelled there, and the document is left as it was.
  bool ImportCharPad(const QString& fileName, const TKeepChooser& choose = {});
  // Writes the document to its own name. Only with a name. Only regular files are written (a
  // pipe or device is refused); a write-protected file throws EWriteProtected unless
  // overwriteWriteProtected.
  void Save(bool overwriteWriteProtected = false);
  // Writes the document to fileName as Save does and, once it is written, takes the name.
  void SaveAs(const QString& fileName, bool overwriteWriteProtected = false);
  // Whether another program has changed the file since this session loaded or last saved it
  // (false without a name, or when the file is gone).
  bool FileChangedElsewhere() const;

  // Runs one effect of the effects window on the working area (pixels) or the block at
  // cells.topLeft(); effects is the main window's shared scratch.
  void ApplyEffect(TEffects& effects, const TEffectRequest& request, const TPixelArea& area,
                   QRect cells);

 private:
  std::shared_ptr<TCharsetDocument> Doc;
  TActionBuffer Undo;
  QString Name;
  bool Named = false;
  TFileStamp Stamp;  // the file as it was loaded or last saved
};
