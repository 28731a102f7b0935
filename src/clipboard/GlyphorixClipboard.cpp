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
  if (size > content.MaxPayloadBytes())
    throw EClipboardPayload("its character data is " + std::to_string(size) + " bytes, more than " +
                            std::to_string(content.MaxPayloadBytes()));
  if (size == 0) throw EClipboardPayload("its character data is empty");
  // The compound stream's first two bytes: what does not start so is no payload of ours at all.
  if (size < 2 || data[0] != 0x2E || data[1] != 0x46)
    throw EClipboardPayload("its character data is not in the Glyphorix format");
  // The container's own words ("Stream read error", a missing key) mean nothing to someone who
  // only pasted, so every refusal leaves here as a reason in the same sentence.
  try {
    TMemoryStream in(std::vector<uint8_t>(data, data + size));
    TCompoundReader reader;
    reader.LoadFromStream(in);
    content.ReadPayload(reader);
  } catch (const EClipboardPayload&) {
    throw;
  } catch (const ECompoundReaderInvalidKey&) {
    throw EClipboardPayload("its character data lacks a part it needs");
  } catch (const ECompoundStream&) {
    throw EClipboardPayload("its character data is damaged");
  } catch (const EStreamReadError&) {
    throw EClipboardPayload("its character data is cut short");
  }
}
