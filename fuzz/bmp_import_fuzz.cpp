// BMP import on arbitrary bytes: decoding by the toolkit, then the conversion into a document in
// both modes, with and without dithering. Either a clear error or pixels 0 and 1 only.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "transfer/BitmapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static QTemporaryDir folder;
  const QString path = folder.path() + "/input.bmp";
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
  }
  static TCharsetDocument doc;
  doc.PixelPlane.fill(0);
  doc.ClearModified();
  try {
    ImportBitmap(doc, path.toStdString(), data[0] & 1, data[0] & 2);
  } catch (const std::exception&) {
    return 0;
  }
  for (uint8_t b : doc.PixelPlane)
    if (b > 1) std::abort();
  if (doc.ViewMode() != csvm1x1 || doc.Modified()) std::abort();
  return 0;
}
