#include "transfer/qt/BitmapFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>

#include "transfer/BitmapImport.h"
#include "transfer/qt/QtImage.h"

namespace {

std::string Quoted(const std::string& fileName) {
  return "\"" + fileName + "\"";
}

}  // namespace

TRgbImage ReadBitmapFile(const std::string& fileName) {
  QImageReader reader(QString::fromStdString(fileName), "bmp");
  reader.setDecideFormatFromContent(false);
  // QImageReader refuses pictures whose pixels would need more than its allocation limit, so a
  // header claiming huge dimensions gives an error rather than a huge allocation.
  QImage image;
  if (!reader.read(&image) || image.isNull())
    throw EFileError("Cannot read picture " + Quoted(fileName) + ": " +
                     reader.errorString().toStdString());
  // Only the top-left 256 x 64 pixels can reach the document (the diffusion writes beyond them
  // but nothing reads what it wrote there), so the working copy stays small.
  if (image.width() > kDisplayWidth || image.height() > kDisplayHeight)
    image = image.copy(0, 0, std::min(image.width(), kDisplayWidth),
                       std::min(image.height(), kDisplayHeight));
  return FromQImage(image);
}

void WriteBitmapFile(const std::string& fileName, const TRgbImage& image, const TWriteFn& write) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "bmp");
  if (!writer.write(ToQImage(image)))
    throw EFileError("Cannot write picture " + Quoted(fileName) + ": " +
                     writer.errorString().toStdString());
  WriteFileAtomically(fileName, reinterpret_cast<const uint8_t*>(bytes.constData()),
                      size_t(bytes.size()), write);
}

void ExportBitmap(const TCharsetDocument& doc, const std::string& fileName, const TWriteFn& write) {
  WriteBitmapFile(fileName, RenderDisplay(doc), write);
}

void ImportBitmap(TCharsetDocument& doc, const std::string& fileName, bool multicolor,
                  bool dither) {
  ConvertPicture(doc, ReadBitmapFile(fileName), multicolor, dither);
}
