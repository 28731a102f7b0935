#pragma once
// Windows BMP pictures read without a toolkit, and only as far as they can reach a document: the
// top-left corner of at most kDisplayWidth x kDisplayHeight pixels. The headers are checked
// against each other and against the file's length before any pixel is taken, and a
// run-length coded stream is followed to its end, so a file cut short or contradicting itself is
// refused instead of imported with invented pixels.
//
// Read: 12-byte (OS/2) and 40- to 124-byte (Windows) info headers; 1, 4 and 8 bits with a
// palette, uncompressed or run-length coded (8 and 4 bits); 16 and 32 bits with the default
// channels or bit fields; 24 bits; bottom-up and (uncompressed) top-down rows.

#include <string>

#include "transfer/RgbImage.h"

// No side of a picture may be longer; the whole picture is never held, so this bounds only the
// time spent walking a coded stream, not memory.
inline constexpr int kMaxBitmapSide = 16384;

// The top-left min(width, maxWidth) x min(height, maxHeight) pixels of the BMP file, opaque.
// Throws EFileError naming the file when it cannot be opened or read, is no BMP picture this
// reader knows, is larger than kMaxBitmapSide on a side, ends before its pixels do ("the picture
// data ends early"), has headers that do not fit together, or holds a coded stream that writes
// outside its picture.
TRgbImage ReadBitmapCorner(const std::string& fileName, int maxWidth, int maxHeight);
