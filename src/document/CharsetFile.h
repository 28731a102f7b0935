#pragma once
// The native file (.gcs): a 13-byte header naming the format and version, and a 2503-byte body
// with flags, view mode, colors, line colors, color RAM and the pixels.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "document/CharsetDocument.h"
#include "document/FileIO.h"

// A file that is not a native file, or one of a newer version.
class ECharsetFileException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr int kCharsetFileHeaderSize = 13;
constexpr int kCharsetFileBodySize = 2503;
constexpr int kCharsetFileSize = kCharsetFileHeaderSize + kCharsetFileBodySize;  // 2516

// True when the bytes begin with the native header (length byte 10 and "C64CHARSET").
bool HasCharsetFileHeader(const uint8_t* bytes, size_t size);

// The content of one native file in memory. Accessors ignore indices out of range.
class TC64CharsetFile {
 public:
  // The settings the file stores: the three flags (C64ColorRule is bit 2, which readers that know
  // only bits 0 and 1 ignore), the view mode byte as read, and the four colors (all 0 until
  // set). OverrideColor, Zoom and Grid have no place in the file: they are never written, and
  // ApplyTo leaves the document's own.
  TCharsetSettings Settings{.PaintColor = 0, .D022 = 0, .D023 = 0};
  // Version of the file last loaded; saving always writes 0.1.
  uint8_t MajorVersion = 0, MinorVersion = 1;

  uint8_t LineColor(int k, int dy) const;
  void SetLineColor(int k, int dy, uint8_t value);
  uint8_t CellColor(int col, int row) const;
  void SetCellColor(int col, int row, uint8_t value);
  uint8_t Pixel(int sx, int sy) const;
  void SetPixel(int sx, int sy, uint8_t value);

  void CopyFrom(const TCharsetDocument& doc);
  // Applies flags, view mode (without moving data), colors, line colors, color RAM and pixels.
  void ApplyTo(TCharsetDocument& doc) const;

  std::array<uint8_t, kCharsetFileSize> Encode() const;
  // Throws ECharsetFileException for a wrong header, version or length.
  void Decode(const uint8_t* bytes, size_t size);

  TFileStamp SaveToFile(const std::string& fileName, const TSaveOptions& options = {}) const;
  void LoadFromFile(const std::string& fileName);

 private:
  std::array<std::array<uint8_t, kDisplayHeight>, kLineColorSlots> LineColors{};
  std::array<std::array<uint8_t, kCellRows>, kCellColumns> Cells{};  // [col][row]
  std::array<std::array<uint8_t, kDisplayHeight>, kDisplayWidth> Pixels{};  // [sx][sy]
};
