#pragma once
// What the clipboard moves, seen from the content's side: an object that can write its private
// payload into a compound stream, read it back, and draw a picture of itself for other programs.
// The system clipboard itself sits behind ISystemClipboard, so this layer stays free of any
// toolkit; clipboard/qt/ implements it on QClipboard.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/CompoundStream.h"
#include "transfer/RgbImage.h"

// Every refusal of clipboard data is one sentence: these words, then what is wrong ("its
// character data is cut short", "its picture cannot be read"), without a full stop.
inline constexpr char kUnusableClipboard[] =
    "The clipboard holds no usable character data or picture: ";

// Clipboard data that Glyphorix cannot use. The message is kUnusableClipboard and the detail; a
// detail that already starts with those words is taken as it is, so wrapping never doubles them.
class EClipboardPayload : public ECompoundReader {
 public:
  explicit EClipboardPayload(const std::string& detail)
      : ECompoundReader(detail.starts_with(kUnusableClipboard) ? detail
                                                               : kUnusableClipboard + detail) {}
};

// Clipboard content.
class IGlyphorixClipboard {
 public:
  virtual ~IGlyphorixClipboard() = default;
  // Replaces the content with the payload in the reader. Throws, keeping the content, when the
  // payload is malformed.
  virtual void ReadPayload(TCompoundReader& reader) = 0;
  // The picture other programs receive; an empty image when there is nothing to draw.
  virtual TRgbImage RenderBitmap() const = 0;
  virtual void WritePayload(TCompoundWriter& writer) const = 0;
  // The largest payload this content reads; anything larger is refused unread.
  virtual size_t MaxPayloadBytes() const;
};

// The system clipboard as the content sees it.
class ISystemClipboard {
 public:
  virtual ~ISystemClipboard() = default;
  // The clipboard offers the private format now.
  virtual bool HasFormat() = 0;
  // Replaces whatever the clipboard holds with the content's picture and payload.
  virtual void WriteContent(const IGlyphorixClipboard& content) = 0;
  // Reads the private format into the content; false (content untouched) when it is not offered.
  virtual bool ReadContent(IGlyphorixClipboard& content) = 0;
  // The clipboard offers a picture (from any program) now.
  virtual bool HasPicture() { return false; }
  // The top-left maxWidth x maxHeight pixels of the picture the clipboard holds now, opaque;
  // empty when it holds none.
  virtual TRgbImage ReadPicture(int /*maxWidth*/, int /*maxHeight*/) { return {}; }
};

// The payload is read from data any program may have put there; anything larger than this is not
// ours. A real payload is 16690 bytes.
constexpr size_t kMaxPayloadBytes = 65536;
inline size_t IGlyphorixClipboard::MaxPayloadBytes() const { return kMaxPayloadBytes; }

// The content's payload as the flat byte sequence placed on the system clipboard.
std::vector<uint8_t> EncodePayload(const IGlyphorixClipboard& content);
// Decodes a sequence taken from the system clipboard into the content. Throws EClipboardPayload on
// malformed data, also for what the compound stream or the content refuse (the container's own
// words, such as "Stream read error", become a reason a user can read); the content then keeps
// what it had.
void DecodePayload(IGlyphorixClipboard& content, const uint8_t* data, size_t size);
