// C64 file import from a real file, called the ways the program calls it. The input is
//
//   byte 0  bits 0-2: the Import dialog's format list position (5..7 lie beyond the list)
//           bits 3-4: where the offset comes from: 0 the offset text once tidied (the dialog
//                     tidies its field on OK; the command line's --offset), 1 none (a dropped
//                     file, its format from its name), 2 the text as typed (what the dialog's
//                     Offset converts when nothing tidied it), 3 the text's bytes as a raw
//                     64-bit offset
//           bits 5-7: the file name's extension
//   byte 1  bits 0-4: length n of the offset text; bit 5: name the folder instead of the file;
//           bit 6: name a file that does not exist; bit 7: the document is multicolor beforehand
//   n bytes            the offset text
//   the rest           the file
//
// The file is written into a folder made once per process. Whatever the file and the offset, the
// pixels must be those the in-memory extraction gives for the same bytes, and Modified is clear.
#include <ftw.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "FuzzScratch.h"
#include "document/CharsetDocument.h"
#include "document/FileIO.h"
#include "transfer/C64Import.h"
#include "transfer/NumberText.h"

namespace {

constexpr const char* kExtensions[] = {"", ".prg", ".PRG", ".p00", ".C64", ".64c", ".bin", ".P00"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TScratch scratch("c64_import_fuzz");
  if (size < 2) return 0;
  const int position = data[0] & 7;
  const int offsetSource = (data[0] >> 3) & 3;
  const char* extension = kExtensions[data[0] >> 5];
  const size_t textLength = std::min<size_t>(data[1] & 31, size - 2);
  const std::string text(reinterpret_cast<const char*>(data + 2), textLength);
  const uint8_t* file = data + 2 + textLength;
  const size_t fileSize = size - 2 - textLength;

  const std::string fileName = scratch.Path + "/input" + extension;
  WriteFuzzFile(fileName, file, fileSize);

  int format = ImportFormatCodeAt(position);
  int64_t offset = 0;
  switch (offsetSource) {
    case 0:
      offset = ParseNumberText(NormalizeNumberText(text)).value_or(0);
      Check(offset >= 0 && offset <= 65535);
      break;
    case 1:
      format = FormatForFile(fileName);
      break;
    case 2: {
      const std::optional<int64_t> value = ParseNumberText(text);
      if (!value) return 0;  // the dialog's conversion error
      offset = *value;
      break;
    }
    default:
      std::memcpy(&offset, text.data(), std::min(text.size(), sizeof offset));
      break;
  }
  std::string opened = fileName;
  if (data[1] & 0x20) opened = scratch.Path;
  if (data[1] & 0x40) opened = scratch.Path + "/missing" + extension;

  static TCharsetDocument doc;
  doc.Multicolor = data[1] & 0x80;
  doc.SetModified();
  try {
    ImportC64File(doc, opened, format, offset);
  } catch (const EFileError& e) {
    // Only a folder or a missing file fails, and the message names what was opened.
    Check(opened != fileName);
    Check(std::strstr(e.what(), opened.c_str()) != nullptr);
    return 0;
  }
  Check(opened == fileName);
  Check(!doc.Modified());
  Check(doc.Multicolor == bool(data[1] & 0x80));
  static TCharsetDocument expected;
  expected.UnpackCharset(ExtractC64Charset(file, fileSize, format, offset));
  Check(doc.PixelPlane == expected.PixelPlane);
  return 0;
}
