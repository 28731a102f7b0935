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
    throw EClipboardPayload("Clipboard data too large (" + std::to_string(size) + " bytes)");
  // The container's own words ("Stream read error", a missing key) mean nothing to someone who
  // only pasted, so every refusal leaves here saying first that the clipboard holds nothing of
  // ours.
  try {
    TMemoryStream in(std::vector<uint8_t>(data, data + size));
    TCompoundReader reader;
    reader.LoadFromStream(in);
    content.ReadPayload(reader);
  } catch (const EClipboardPayload&) {
    throw;
  } catch (const ECompoundStream& e) {
    throw EClipboardPayload(e.what());
  } catch (const EStreamReadError& e) {
    throw EClipboardPayload(e.what());
  }
}
