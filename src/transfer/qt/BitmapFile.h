#pragma once
// BMP files for the transfer layer: transfer/BitmapReader.h reads them, QImage encodes them, the
// conversion itself is in transfer/BitmapImport.h. QtGui only, never a display.

#include <string>
#include <vector>

#include "document/CharsetDocument.h"
#include "document/FileIO.h"
#include "transfer/RgbImage.h"

// The top-left 256 x 64 pixels (fewer for a smaller picture) of a BMP file of 1, 4, 8, 16, 24 or
// 32 bits, up to kMaxBitmapSide pixels on a side. Throws EFileError naming the file when it cannot
// be read, is not a readable BMP picture, is larger, or is cut short or inconsistent.
TRgbImage ReadBitmapFile(const std::string& fileName);
// The bytes of a 24-bit uncompressed BMP file; fileName only names it in the EFileError.
std::vector<uint8_t> EncodeBitmapFile(const TRgbImage& image, const std::string& fileName);
// Writes a 24-bit uncompressed BMP file (temporary and rename). Throws EFileError on failure.
void WriteBitmapFile(const std::string& fileName, const TRgbImage& image,
                     const TWriteFn& write = {});

// The displayed set as a 256 x 64 BMP file; Modified is not changed.
void ExportBitmap(const TCharsetDocument& doc, const std::string& fileName,
                  const TWriteFn& write = {});
// Reads the file and converts it (ConvertPicture). The document is left as it was when the file
// cannot be read.
void ImportBitmap(TCharsetDocument& doc, const std::string& fileName, bool multicolor, bool dither);
