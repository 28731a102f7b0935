#include "transfer/qt/BitmapFile.h"

#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "transfer/BitmapImport.h"
#include "transfer/BitmapReader.h"
#include "transfer/qt/QtImage.h"

namespace {

std::string Quoted(const std::string& fileName) {
  return "\"" + fileName + "\"";
}

constexpr std::array<uint8_t, 8> kPngSignature = {137, 'P', 'N', 'G', 13, 10, 26, 10};
// Signature, then the header chunk: length, "IHDR", 13 bytes of data, CRC.
constexpr size_t kPngHeadSize = 33;
constexpr size_t kPngHeightAt = 20, kPngInterlaceAt = 28, kPngCrcAt = 29;
// Qt refuses a picture it would need more than 128 MiB for; an interlaced picture is decoded
// whole, four bytes a pixel.
constexpr uint64_t kMaxInterlacedPixels = 128ull * 1024 * 1024 / 4;

uint32_t Get32BE(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
void Put32BE(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}

// The chunk checksum of PNG files (CRC-32, reflected, polynomial 0xEDB88320).
uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// A file read through a replaced head: the PNG header that says the picture ends after the rows
// that can reach a document, then the file's own bytes. Qt's PNG reader has no clipping of its
// own and would otherwise allocate the whole picture before anything is cut.
class TPatchedHeadDevice : public QIODevice {
 public:
  TPatchedHeadDevice(QFile& file, const std::array<uint8_t, kPngHeadSize>& head)
      : File(file), Head(head) {}
  bool isSequential() const override { return false; }
  qint64 size() const override { return File.size(); }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const qint64 at = pos();
    if (at < qint64(Head.size())) {
      const qint64 n = std::min<qint64>(maxSize, qint64(Head.size()) - at);
      std::memcpy(data, Head.data() + at, size_t(n));
      return n;
    }
    if (!File.seek(at)) return -1;
    return File.read(data, maxSize);
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QFile& File;
  std::array<uint8_t, kPngHeadSize> Head;
};

// libpng warns that a cut picture has more data than its header says; that is the point of the
// cut, so the warning is kept from the program's output while the cut picture is read.
class TQuietCutWarnings {
 public:
  TQuietCutWarnings() { Previous = QLoggingCategory::installFilter(&Filter); }
  ~TQuietCutWarnings() { QLoggingCategory::installFilter(Previous); }
  TQuietCutWarnings(const TQuietCutWarnings&) = delete;
  TQuietCutWarnings& operator=(const TQuietCutWarnings&) = delete;

 private:
  static void Filter(QLoggingCategory* category) {
    if (Previous) Previous(category);
    if (std::strcmp(category->categoryName(), "qt.gui.imageio") == 0) {
      category->setEnabled(QtInfoMsg, false);  // libpng's warnings come as information
      category->setEnabled(QtWarningMsg, false);
    }
  }
  static inline QLoggingCategory::CategoryFilter Previous = nullptr;
};

[[noreturn]] void RefusePng(const std::string& fileName, const std::string& why) {
  throw EFileError("Cannot read picture " + Quoted(fileName) + ": " + why);
}

}  // namespace

TPictureFormat PictureFormatForName(const std::string& fileName) {
  return LowerExtension(fileName) == ".png" ? TPictureFormat::PNG : TPictureFormat::BMP;
}

TRgbImage ReadPngFile(const std::string& fileName) {
  QFile file;
  // A regular file only, checked as it is opened; QFile closes the descriptor.
  if (!file.open(OpenInputFile(fileName), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    RefusePng(fileName, file.errorString().toStdString());
  std::array<uint8_t, kPngHeadSize> head{};
  const qint64 got = file.read(reinterpret_cast<char*>(head.data()), qint64(head.size()));
  if (got < qint64(kPngSignature.size()) ||
      !std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin()))
    RefusePng(fileName, "it is no PNG picture");
  if (got < qint64(head.size())) RefusePng(fileName, "the picture data ends early");
  if (Get32BE(&head[8]) != 13 || std::memcmp(&head[12], "IHDR", 4) != 0 ||
      Crc32(&head[12], 17) != Get32BE(&head[kPngCrcAt]))
    RefusePng(fileName, "the picture's header is damaged");
  const uint32_t width = Get32BE(&head[16]), height = Get32BE(&head[kPngHeightAt]);
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
    RefusePng(fileName, "the picture's header contradicts itself: it says the picture is " +
                            std::to_string(width) + " x " + std::to_string(height) + " pixels");
  if (width > uint32_t(kMaxBitmapSide) || height > uint32_t(kMaxBitmapSide))
    RefusePng(fileName, "it is " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels; pictures up to " + std::to_string(kMaxBitmapSide) + " x " +
                            std::to_string(kMaxBitmapSide) + " pixels can be imported");
  const bool interlaced = head[kPngInterlaceAt] != 0;
  if (interlaced && uint64_t(width) * height > kMaxInterlacedPixels)
    RefusePng(fileName, "it is an interlaced picture of " + std::to_string(width) + " x " +
                            std::to_string(height) +
                            " pixels, too large to read whole; saved without interlacing it "
                            "imports");
  // Interlacing spreads every row over the whole file, so only a plain picture can be cut.
  if (!interlaced && height > uint32_t(kDisplayHeight)) {
    Put32BE(&head[kPngHeightAt], uint32_t(kDisplayHeight));
    Put32BE(&head[kPngCrcAt], Crc32(&head[12], 17));
  }
  std::optional<TQuietCutWarnings> quiet;
  if (!interlaced && height > uint32_t(kDisplayHeight)) quiet.emplace();
  TPatchedHeadDevice device(file, head);
  device.open(QIODevice::ReadOnly);
  QImageReader reader(&device, "png");
  QImage image;
  if (!reader.read(&image) || image.isNull())
    RefusePng(fileName, "the picture data is damaged or ends early (" +
                            reader.errorString().toStdString() + ")");
  return FromQImage(image.copy(0, 0, std::min(image.width(), kDisplayWidth),
                               std::min(image.height(), kDisplayHeight)));
}

TRgbImage ReadPictureFile(const std::string& fileName) {
  const std::vector<uint8_t> head = ReadFileBytes(fileName, kPngSignature.size());
  if (std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin(), head.end()))
    return ReadPngFile(fileName);
  return ReadBitmapFile(fileName);
}

TRgbImage ReadBitmapFile(const std::string& fileName) {
  // Only the top-left 256 x 64 pixels can reach the document (the diffusion writes beyond them
  // but nothing reads what it wrote there), so only they are read: a picture far larger than Qt's
  // reader would allocate still imports, and the working copy stays small.
  return ReadBitmapCorner(fileName, kDisplayWidth, kDisplayHeight);
}

std::vector<uint8_t> EncodeBitmapFile(const TRgbImage& image, const std::string& fileName) {
  return EncodePictureFile(image, TPictureFormat::BMP, fileName);
}

std::vector<uint8_t> EncodePictureFile(const TRgbImage& image, TPictureFormat format,
                                       const std::string& fileName) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format == TPictureFormat::PNG ? "png" : "bmp");
  if (!writer.write(ToQImage(image)))
    throw EFileError("Cannot write picture " + Quoted(fileName) + ": " +
                     writer.errorString().toStdString());
  return {bytes.begin(), bytes.end()};
}

void WriteBitmapFile(const std::string& fileName, const TRgbImage& image, const TWriteFn& write) {
  WriteFileAtomically(fileName, EncodeBitmapFile(image, fileName), write);
}

void ExportBitmap(const TCharsetDocument& doc, const std::string& fileName, const TWriteFn& write) {
  WriteFileAtomically(
      fileName, EncodePictureFile(RenderDisplay(doc), PictureFormatForName(fileName), fileName),
      write);
}

void ImportBitmap(TCharsetDocument& doc, const std::string& fileName, bool multicolor,
                  bool dither) {
  ImportPicture(doc, ReadPictureFile(fileName), multicolor, dither);
}
