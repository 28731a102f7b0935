#include "transfer/qt/QtImage.h"

#include <cstring>

QImage ToQImage(const TRgbImage& image) {
  QImage out(image.Width, image.Height, QImage::Format_RGB888);
  // Rows of a QImage are padded to four bytes, so copy row by row.
  for (int y = 0; y < image.Height; ++y)
    std::memcpy(out.scanLine(y), image.Pixels.data() + size_t(y) * size_t(image.Width) * 3,
                size_t(image.Width) * 3);
  return out;
}

TRgbImage FromQImage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  TRgbImage out(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y)
    std::memcpy(out.Pixels.data() + size_t(y) * size_t(out.Width) * 3, rgb.constScanLine(y),
                size_t(out.Width) * 3);
  return out;
}
