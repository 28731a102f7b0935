#pragma once
// The native file (.gcs): a 13-byte header naming the format and version, and a 2503-byte body
// with flags, view mode, colors, line colors, color RAM and the pixels. What a document holds
// beyond that (a screen, materials, ...) follows the body: the 4 bytes "GXP1", then tagged
// parts, each a 4-character tag, a 32-bit little-endian length and that many bytes. A document
// with nothing beyond the body is written without them, byte for byte as before parts existed;
// readers of the body alone never look past it, so they still open files with parts. Anything
// else after the body is ignored on load, as it always was.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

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
constexpr int kCharsetFilePartHeaderSize = 8;  // tag, length
constexpr char kCharsetFilePartsMark[5] = "GXP1";  // begins the parts after the body
constexpr char kEcmPartTag[5] = "ECM1";  // extended color mode and $D024: flags byte, color
// The largest file read: the body and every part a document can hold, with room to spare.
constexpr size_t kCharsetFileMaxSize = 16u << 20;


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

  // The parts after the body in file order, each tag at most once. CopyFrom fills them from what
  // the document holds, ApplyTo hands the document each part it knows (and keeps the others, so
  // a part written by a later version survives a save).
  std::vector<TCharsetFilePart> Parts;
  const TCharsetFilePart* FindPart(const std::string& tag) const;

  std::vector<uint8_t> Encode() const;
  // Throws ECharsetFileException for a wrong header, version or length, and, after the parts'
  // mark, for parts that do not fill the rest of the file exactly (a cut file), a bad tag or a
  // tag given twice.
  void Decode(const uint8_t* bytes, size_t size);

  TFileStamp SaveToFile(const std::string& fileName, const TSaveOptions& options = {}) const;
  void LoadFromFile(const std::string& fileName);

 private:
  std::array<std::array<uint8_t, kDisplayHeight>, kLineColorSlots> LineColors{};
  std::array<std::array<uint8_t, kCellRows>, kCellColumns> Cells{};  // [col][row]
  std::array<std::array<uint8_t, kDisplayHeight>, kDisplayWidth> Pixels{};  // [sx][sy]
};
