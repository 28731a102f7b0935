/*
 * Places content on QClipboard and reads it back. Writing offers the payload under both names of
 * the format, and reading accepts either. HasFormat and HasPicture answer from flags that Learn
 * fills and that a clipboard change or a write makes stale; the reading methods ask the clipboard
 * every time.
 */
#include "clipboard/qt/GlyphorixClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <memory>

#include "transfer/qt/QtImage.h"

// The name under which the data offers our payload, or nullptr.
const char* TGlyphorixClipboard::PrivateFormatOf(const QMimeData* data) const {
  if (!data) return nullptr;
  if (data->hasFormat(Format.MimeType)) return Format.MimeType;
  if (data->hasFormat(Format.WindowsMimeType)) return Format.WindowsMimeType;
  return nullptr;
}

TGlyphorixClipboard::TGlyphorixClipboard(QClipboard* clipboard, TPrivateFormat format)
    : Clipboard(clipboard ? clipboard : QGuiApplication::clipboard()), Format(format) {
  // Only marks the answer as stale; the clipboard is asked at the next question, so several
  // changes in a row cost one query.
  QObject::connect(Clipboard, &QClipboard::dataChanged, &Context, [this] { Known = false; });
}

void TGlyphorixClipboard::Learn() {
  if (Known) return;
  const QMimeData* data = Clipboard->mimeData();
  Offered = PrivateFormatOf(data) != nullptr;
  PictureOffered = data && data->hasImage();
  Known = true;
}

bool TGlyphorixClipboard::HasFormat() {
  Learn();
  return Offered;
}

bool TGlyphorixClipboard::HasPicture() {
  Learn();
  return PictureOffered;
}

TRgbImage TGlyphorixClipboard::ReadPicture(int maxWidth, int maxHeight) {
  const QMimeData* data = Clipboard->mimeData();
  if (!data || !data->hasImage()) return {};
  const QImage image = qvariant_cast<QImage>(data->imageData());
  if (image.isNull()) return {};
  // QImage::copy pads an area larger than the image, so the limits are cut to its size: a 100 x 50
  // picture read with 256 x 64 stays 100 x 50.
  return FromQImage(
      image.copy(0, 0, std::min(image.width(), maxWidth), std::min(image.height(), maxHeight)));
}

void TGlyphorixClipboard::WriteContent(const IGlyphorixClipboard& content) {
  auto data = std::make_unique<QMimeData>();
  const TRgbImage picture = content.RenderBitmap();
  // Content without a picture, such as cells just read from a payload, offers the payload alone.
  if (picture.Width > 0 && picture.Height > 0) data->setImageData(ToQImage(picture));
  const std::vector<uint8_t> payload = EncodePayload(content);
  const QByteArray bytes(reinterpret_cast<const char*>(payload.data()),
                         static_cast<qsizetype>(payload.size()));
  data->setData(Format.MimeType, bytes);
  data->setData(Format.WindowsMimeType, bytes);
  // QClipboard takes ownership of the data, hence release().
  Clipboard->setMimeData(data.release());
  Known = false;
}

bool TGlyphorixClipboard::ReadPrivateFormat(IGlyphorixClipboard& content) {
  const QMimeData* data = Clipboard->mimeData();
  const char* format = PrivateFormatOf(data);
  if (!format) return false;
  // Offered but empty (an owner that went away) is refused like any other unusable payload.
  const QByteArray bytes = data->data(format);
  DecodePayload(content, reinterpret_cast<const uint8_t*>(bytes.constData()),
                static_cast<size_t>(bytes.size()));
  return true;
}

bool TGlyphorixClipboard::ReadContent(IGlyphorixClipboard& content) {
  // Only the private format is content; a picture from another program comes through
  // ReadPicture.
  return ReadPrivateFormat(content);
}
