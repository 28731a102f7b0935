#pragma once
// The system clipboard on QClipboard. One QMimeData carries both what we place: the private
// payload (for pasting into any document of any running instance) and a 24-bit picture of it (for
// other programs). Placing replaces whatever the clipboard held.

#include <QObject>

#include "clipboard/GlyphorixClipboard.h"

class QClipboard;
class QMimeData;

// The private format. Qt on Windows registers the second name as the clipboard format
// "Glyphorix Image"; elsewhere the first is what travels.
inline constexpr char kGlyphorixMimeType[] = "application/x-glyphorix-image";
inline constexpr char kGlyphorixWindowsMimeType[] =
    "application/x-qt-windows-mime;value=\"Glyphorix Image\"";

// A screen's cells travel under a format of their own, so that a charset paste never takes them
// for character data (nor a cells paste the other way round).
inline constexpr char kGlyphorixCellsMimeType[] = "application/x-glyphorix-cells";
inline constexpr char kGlyphorixCellsWindowsMimeType[] =
    "application/x-qt-windows-mime;value=\"Glyphorix Cells\"";

// The two names one private format travels under.
struct TPrivateFormat {
  const char* MimeType;
  const char* WindowsMimeType;
};
inline constexpr TPrivateFormat kImageFormat{kGlyphorixMimeType, kGlyphorixWindowsMimeType};
inline constexpr TPrivateFormat kCellsFormat{kGlyphorixCellsMimeType,
                                             kGlyphorixCellsWindowsMimeType};

class TGlyphorixClipboard : public ISystemClipboard {
 public:
  // The application's clipboard unless another is given; a QGuiApplication must exist. The
  // payload goes and is looked for under `format` (a charset's unless told).
  explicit TGlyphorixClipboard(QClipboard* clipboard = nullptr,
                               TPrivateFormat format = kImageFormat);
  TGlyphorixClipboard(const TGlyphorixClipboard&) = delete;
  TGlyphorixClipboard& operator=(const TGlyphorixClipboard&) = delete;

  // Asking the window system is a round trip on X11 and this is asked on every idle update, so
  // the answer is kept until the clipboard reports a change.
  bool HasFormat() override;
  void WriteContent(const IGlyphorixClipboard& content) override;
  // Reads what the clipboard holds now (never the kept answer). False when the private format is
  // not offered; an empty or malformed payload throws and the content keeps what it had.
  bool ReadPrivateFormat(IGlyphorixClipboard& content);
  bool ReadContent(IGlyphorixClipboard& content) override;
  // Kept like HasFormat, and renewed with it.
  bool HasPicture() override;
  TRgbImage ReadPicture(int maxWidth, int maxHeight) override;

 private:
  void Learn();

  const char* PrivateFormatOf(const QMimeData* data) const;

  QClipboard* Clipboard;
  TPrivateFormat Format;
  QObject Context;  // ends the dataChanged connection together with this object
  bool Known = false;
  bool Offered = false;
  bool PictureOffered = false;
};
