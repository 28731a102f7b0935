// C64 file import on arbitrary bytes with every format and any offset: the first nine bytes pick
// the format and a 64-bit offset, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "transfer/C64Import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  const int format = ImportFormatCodeAt(data[0] % 7);  // 5 and 6 are out of range on purpose
  int64_t offset;
  std::memcpy(&offset, data + 1, sizeof offset);
  if (data[0] & 0x80) offset &= 0xFFFF;  // mostly offsets that land inside the file
  const TCharsetBytes bytes = ExtractC64Charset(data + 9, size - 9, format, offset);
  static TCharsetDocument doc;
  doc.UnpackCharset(bytes);
  return 0;
}
