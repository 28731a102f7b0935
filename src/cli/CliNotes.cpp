/*
 * Takes a picture's dimensions straight from its file header and turns the results of a load into
 * notes on standard error. ReadPictureSize looks at the first 26 bytes and decodes no pixels.
 * PrintInputNotes compares the counts in TLoaded with the size of a full set, a full character
 * range and the display, and prints a line for each difference through Note. It changes nothing
 * and reports no failure, so a note never stops a conversion.
 */
#include "cli/CliNotes.h"

#include <algorithm>
#include <vector>

#include "document/FileIO.h"

namespace {

// PNG stores its numbers high byte first, BMP low byte first. The bytes are widened before the
// shift because a byte of 128 or more shifted by 24 would not fit a signed int.
uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t LittleEndian32(const uint8_t* p) {
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// The name and text are passed as arguments, not as the format, so a % in a file name is printed
// as it is.
void Note(FILE* err, const std::string& fileName, const std::string& text) {
  std::fprintf(err, "glyphorix-cli: %s: %s\n", fileName.c_str(), text.c_str());
}

}  // namespace

std::optional<TPictureSize> ReadPictureSize(const std::string& fileName) {
  // 26 bytes reach the end of the last field needed, the BMP height at 22..25; the PNG height ends
  // at byte 24. A short file gives a shorter vector, hence the size tests before each access.
  const std::vector<uint8_t> h = ReadFileBytes(fileName, 26);
  static const uint8_t kPng[] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
  if (h.size() >= 24 && std::equal(kPng, kPng + 8, h.begin()))
    return TPictureSize{int(BigEndian32(&h[16]) & 0x7FFFFFFF),
                        int(BigEndian32(&h[20]) & 0x7FFFFFFF)};
  // 22 bytes are enough for the old BMP header, whose two 16-bit sizes end at byte 21.
  if (h.size() < 22 || h[0] != 'B' || h[1] != 'M') return std::nullopt;
  // The old 12-byte header has 16-bit sizes; the later ones 32-bit, the height negative for a
  // picture stored top row first.
  if (LittleEndian32(&h[14]) == 12) return TPictureSize{h[18] | h[19] << 8, h[20] | h[21] << 8};
  if (h.size() < 26) return std::nullopt;
  const auto height = int32_t(LittleEndian32(&h[22]));
  // A stored height of -64 comes out as 64. Clearing the top bit keeps the width from turning
  // negative in an int.
  return TPictureSize{int(LittleEndian32(&h[18]) & 0x7FFFFFFF),
                      height < 0 ? int(-int64_t(height)) : int(height)};
}

void PrintInputNotes(const std::string& fileName, const TLoaded& loaded, FILE* err) {
  // Both byte counts start out as a full set in TLoaded, so input that leaves them alone gets no
  // note here.
  if (loaded.BytesRead < kCharsetSize)
    Note(err, fileName,
         "only " + std::to_string(loaded.BytesRead) + " of " + std::to_string(kCharsetSize) +
             " bytes; the rest is empty");
  // A freeze file is a memory image the set is picked out of; nothing of it was meant to come.
  if (loaded.BytesAvailable > kCharsetSize && loaded.Format != TInputFormat::CCS64)
    Note(err, fileName,
         std::to_string(loaded.BytesAvailable) + " bytes of data, only the first " +
             std::to_string(kCharsetSize) + " read; the other " +
             std::to_string(loaded.BytesAvailable - kCharsetSize) + " are left out");
  if (loaded.CharPad) {
    const TCharPadProject& p = *loaded.CharPad;
    const int count = p.CharacterCount;
    // Tells a chosen range from the plain limit of 256. Of 300 characters, keeping 0-99 is chosen
    // and reported with its range; keeping the first 256 is not, and gets the "only the first 256"
    // note. A project of 100 kept whole is not chosen either, as 100 < 100 fails.
    const bool chosen = p.FirstKept != 0 || (p.KeptCount < 256 && p.KeptCount < count);
    if (chosen)
      Note(err, fileName,
           std::to_string(count) + " characters, " + std::to_string(p.FirstKept) + "-" +
               std::to_string(p.FirstKept + p.KeptCount - 1) + " imported; the other " +
               std::to_string(count - p.KeptCount) + " are left out");
    else if (count > 256)
      Note(err, fileName,
           std::to_string(count) + " characters, only the first 256 imported; the other " +
               std::to_string(count - 256) + " are left out");
    else if (count < 256)
      Note(err, fileName,
           "only " + std::to_string(count) + " of 256 characters; the rest is empty");
    // This is separate from the branches above, so a project can get two notes.
    if (p.MapCellsNotKept)
      Note(err, fileName,
           std::to_string(p.MapCellsNotKept) + " of " + std::to_string(p.Project.Map.size()) +
               " map cells show a character that was not imported");
  }
  if (loaded.Picture) {
    const TPictureSize& p = *loaded.Picture;
    // This leaves the whole function, so a note for another kind of input has to go before the
    // picture's.
    if (p.Width == kDisplayWidth && p.Height == kDisplayHeight) return;
    const int w = std::min(p.Width, kDisplayWidth), h = std::min(p.Height, kDisplayHeight);
    // Both can hold at once: a 512 x 20 picture is too wide and too low, so its top-left 256 x 20
    // pixels are read and the rest is empty.
    const bool cut = p.Width > kDisplayWidth || p.Height > kDisplayHeight;
    const bool empty = p.Width < kDisplayWidth || p.Height < kDisplayHeight;
    std::string text = "the picture is " + std::to_string(p.Width) + " x " +
                       std::to_string(p.Height) + " pixels, not " + std::to_string(kDisplayWidth) +
                       " x " + std::to_string(kDisplayHeight) + ";";
    if (cut)
      text += " only its top-left " + std::to_string(w) + " x " + std::to_string(h) +
              " pixels are read" + (empty ? " and" : "");
    if (empty) text += " the rest of the set is empty";
    Note(err, fileName, text);
  }
}
