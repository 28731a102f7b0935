#include "transfer/qt/BitmapFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include "transfer/BitmapImport.h"
#include "transfer/BitmapReader.h"
#include "transfer/qt/QtImage.h"

namespace {

std::string Quoted(const std::string& fileName) {
  return "\"" + fileName + "\"";
}

}  // namespace

TRgbImage ReadBitmapFile(const std::string& fileName) {
  // Only the top-left 256 x 64 pixels can reach the document (the diffusion writes beyond them
  // but nothing reads what it wrote there), so only they are read: a picture far larger than Qt's
  // reader would allocate still imports, and the working copy stays small.
  return ReadBitmapCorner(fileName, kDisplayWidth, kDisplayHeight);
}

std::vector<uint8_t> EncodeBitmapFile(const TRgbImage& image, const std::string& fileName) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "bmp");
  if (!writer.write(ToQImage(image)))
    throw EFileError("Cannot write picture " + Quoted(fileName) + ": " +
                     writer.errorString().toStdString());
  return {bytes.begin(), bytes.end()};
}

void WriteBitmapFile(const std::string& fileName, const TRgbImage& image, const TWriteFn& write) {
  WriteFileAtomically(fileName, EncodeBitmapFile(image, fileName), write);
}

void ExportBitmap(const TCharsetDocument& doc, const std::string& fileName, const TWriteFn& write) {
  WriteBitmapFile(fileName, RenderDisplay(doc), write);
}

void ImportBitmap(TCharsetDocument& doc, const std::string& fileName, bool multicolor,
                  bool dither) {
  ConvertPicture(doc, ReadBitmapFile(fileName), multicolor, dither);
}
