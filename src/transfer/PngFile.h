#pragma once
// PNG pictures read and written with libpng, without a toolkit. Reading is bounded: only the
// rows that can reach a document are kept, the ancillary chunks (text, profiles, metadata) are
// skipped unread, and libpng's own limits are set, so a small file can never make the program
// allocate much. libpng never prints anything: its errors become one EFileError naming the file.

#include <cstdint>
#include <string>
#include <vector>

#include "transfer/RgbImage.h"

// An interlaced picture spreads its first rows over the whole file, so reading them means
// decoding about half the picture (a row at a time, never held whole): this many pixels at most,
// to bound the time a file can take. Plain pictures stop after the rows that are kept.
inline constexpr uint64_t kMaxInterlacedPngPixels = 8192ull * 8192;

// The top-left min(width, maxWidth) x min(height, maxHeight) pixels of the PNG file, opaque, as
// the program has always read them: palette, gray (transparent gray as black in up to 8 bits),
// 16 bits per channel rounded to 8, alpha dropped, no gamma applied. Pictures up to
// kMaxBitmapSide on a side, interlaced ones up to kMaxInterlacedPngPixels. Throws EFileError
// naming the file when it cannot be read, is no PNG picture, is larger, or is damaged or cut
// short anywhere up to its end. `transparent`, when given, gets a byte per pixel of the corner
// (row after row): 1 where the pixel's alpha is below half or tRNS marks it transparent.
TRgbImage ReadPngCorner(const std::string& fileName, int maxWidth, int maxHeight,
                        std::vector<uint8_t>* transparent = nullptr);

// The bytes of a PNG file of the picture: 8 bits per channel, RGB, 100 dots per inch; fileName
// only names it in the EFileError.
std::vector<uint8_t> EncodePngFile(const TRgbImage& image, const std::string& fileName);
