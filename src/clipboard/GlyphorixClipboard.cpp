#include "clipboard/GlyphorixClipboard.h"

#include <string>

std::vector<uint8_t> EncodePayload(const IGlyphorixClipboard& content) {
  TCompoundWriter writer;
  content.WritePayload(writer);
  TMemoryStream out;
  writer.SaveToStream(out);
  return out.Data();
}

void DecodePayload(IGlyphorixClipboard& content, const uint8_t* data, size_t size) {
  // Bounded before anything is copied: the data may come from any program.
  if (size > kMaxPayloadBytes)
    throw ECompoundReader("Clipboard data too large (" + std::to_string(size) + " bytes)");
  TMemoryStream in(std::vector<uint8_t>(data, data + size));
  TCompoundReader reader;
  reader.LoadFromStream(in);
  content.ReadPayload(reader);
}
