#include "transfer/BitmapFile.h"

#include <algorithm>
#include <array>

#include "transfer/BitmapImport.h"
#include "transfer/BitmapReader.h"
#include "transfer/PngFile.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

TPictureFormat PictureFormatForName(const std::string& fileName) {
  return LowerExtension(fileName) == ".png" ? TPictureFormat::PNG : TPictureFormat::BMP;
}

TRgbImage ReadPngFile(const std::string& fileName) {
  return ReadPngCorner(fileName, kDisplayWidth, kDisplayHeight);
}

TRgbImage ReadPictureFile(const std::string& fileName) {
  static constexpr std::array<uint8_t, 8> kPngSignature = {137, 'P', 'N', 'G', 13, 10, 26, 10};
  const std::vector<uint8_t> head = ReadFileBytes(fileName, kPngSignature.size());
  if (std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin(), head.end()))
    return ReadPngFile(fileName);
  return ReadBitmapFile(fileName);
}

TRgbImage ReadBitmapFile(const std::string& fileName) {
  // Only the top-left 256 x 64 pixels can reach the document (the diffusion writes beyond them
  // but nothing reads what it wrote there), so only they are read: a picture far larger than a
  // whole-picture reader would allocate still imports, and the working copy stays small.
  return ReadBitmapCorner(fileName, kDisplayWidth, kDisplayHeight);
}

std::vector<uint8_t> EncodeBitmapFile(const TRgbImage& image, const std::string&) {
  // Bottom row first, blue, green, red, each row padded to whole 32-bit words; 100 dots per inch
  // as the program's pictures have always said.
  const uint32_t stride = (uint32_t(image.Width) * 3 + 3) / 4 * 4;
  const uint32_t dataSize = stride * uint32_t(image.Height);
  std::vector<uint8_t> out = {'B', 'M'};
  out.reserve(54 + dataSize);
  Put32(out, 54 + dataSize);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, uint32_t(image.Width));
  Put32(out, uint32_t(image.Height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // no compression
  Put32(out, dataSize);
  Put32(out, 3937);
  Put32(out, 3937);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = image.Height - 1; y >= 0; --y) {
    for (int x = 0; x < image.Width; ++x) {
      const TRgb c = image.At(x, y);
      out.insert(out.end(), {c.b, c.g, c.r});
    }
    out.resize(out.size() + stride - uint32_t(image.Width) * 3, 0);
  }
  return out;
}

std::vector<uint8_t> EncodePictureFile(const TRgbImage& image, TPictureFormat format,
                                       const std::string& fileName) {
  return format == TPictureFormat::PNG ? EncodePngFile(image, fileName)
                                       : EncodeBitmapFile(image, fileName);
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
