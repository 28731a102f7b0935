#pragma once
// Picture files for the transfer layer, without a toolkit: BMP (read by transfer/BitmapReader.h)
// and PNG (transfer/PngFile.h), both only as far as they can reach a document. The conversion
// itself is in transfer/BitmapImport.h.

#include <string>
#include <vector>

#include "document/CharsetDocument.h"
#include "document/FileIO.h"
#include "transfer/RgbImage.h"

// The top-left 256 x 64 pixels (fewer for a smaller picture) of a BMP file of 1, 4, 8, 16, 24 or
// 32 bits, up to kMaxBitmapSide pixels on a side. Throws EFileError naming the file when it cannot
// be read, is not a readable BMP picture, is larger, or is cut short or inconsistent.
TRgbImage ReadBitmapFile(const std::string& fileName);
// The bytes of a 24-bit uncompressed BMP file, bottom-up (fileName is not needed: it cannot fail).
std::vector<uint8_t> EncodeBitmapFile(const TRgbImage& image, const std::string& fileName);

enum class TPictureFormat { BMP, PNG };
// The format a picture named so is written in: PNG for the extension .png (any case), else BMP.
TPictureFormat PictureFormatForName(const std::string& fileName);
// The top-left 256 x 64 pixels (fewer for a smaller picture) of a PNG file, opaque, up to
// kMaxBitmapSide pixels on a side (interlaced: kMaxInterlacedPngPixels). Only one row besides the
// corner is held, so memory stays small whatever the picture's size. Throws EFileError naming the
// file when it cannot be read, is no PNG picture, is larger, or is damaged or cut short.
TRgbImage ReadPngFile(const std::string& fileName);
// ReadPngFile for a file that starts with the PNG signature, ReadBitmapFile for any other.
TRgbImage ReadPictureFile(const std::string& fileName);
// The bytes of a 24-bit picture file in the format; fileName only names it in the EFileError.
std::vector<uint8_t> EncodePictureFile(const TRgbImage& image, TPictureFormat format,
                                       const std::string& fileName);
// Writes a 24-bit uncompressed BMP file (temporary and rename). Throws EFileError on failure.
void WriteBitmapFile(const std::string& fileName, const TRgbImage& image,
                     const TWriteFn& write = {});

// The displayed set as a 256 x 64 picture file, PNG when fileName ends in .png, else BMP;
// Modified is not changed.
void ExportBitmap(const TCharsetDocument& doc, const std::string& fileName,
                  const TWriteFn& write = {});
// Reads the file (ReadPictureFile: BMP or PNG) and imports it (ImportPicture: exactly when it is
// drawn in C64 colors the mode can show, else by ConvertPicture). The document is left as it was
// when the file cannot be read.
void ImportBitmap(TCharsetDocument& doc, const std::string& fileName, bool multicolor, bool dither);
