#include "transfer/BitmapReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "document/FileIO.h"

namespace {

constexpr char kEndsEarly[] = "the picture data ends early: ";
constexpr char kContradicts[] = "the picture's header contradicts itself: ";
constexpr char kDamaged[] = "the picture data is damaged: ";
constexpr char kUnknown[] = "it is no BMP picture this program reads: ";

// What is wrong with the picture; ReadBitmapCorner puts the file's name before it.
struct TRefusal {
  std::string Why;
};

[[noreturn]] void Refuse(const std::string& why) {
  throw TRefusal{why};
}

std::string Number(uint64_t n) {
  return std::to_string(n);
}

uint32_t Get16(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t Get32(const uint8_t* p) {
  return Get16(p) | Get16(p + 2) << 16;
}

// The open file, read at given offsets. Its length is taken once; every offset is checked
// against it before reading, so a read that still comes up short means the file shrank.
class TPictureFile {
 public:
  explicit TPictureFile(const std::string& fileName) {
    // A regular file only: a pipe or device would block the open or never end.
    Fd = OpenInputFile(fileName);
    struct stat st {};
    if (::fstat(Fd, &st) != 0) Refuse(std::strerror(errno));
    Size = uint64_t(std::max<off_t>(st.st_size, 0));
  }
  ~TPictureFile() { ::close(Fd); }
  TPictureFile(const TPictureFile&) = delete;
  TPictureFile& operator=(const TPictureFile&) = delete;

  void ReadAt(uint64_t offset, uint8_t* data, size_t n) const {
    while (n > 0) {
      const ssize_t got = ::pread(Fd, data, n, off_t(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Refuse(std::strerror(errno));
      if (got == 0) Refuse(std::string(kEndsEarly) + "the file got shorter while it was read");
      data += got;
      offset += uint64_t(got);
      n -= size_t(got);
    }
  }

  uint64_t Size = 0;

 private:
  int Fd = -1;
};

// Bytes begin..end of the file one after another, for run-length coded pixels.
class TByteStream {
 public:
  TByteStream(const TPictureFile& file, uint64_t begin, uint64_t end)
      : File(file), Next(begin), End(end) {}
  // False when the stream has no byte left.
  bool Get(uint8_t& byte) {
    if (Pos == Filled) {
      if (Next >= End) return false;
      Filled = size_t(std::min<uint64_t>(Buffer.size(), End - Next));
      File.ReadAt(Next, Buffer.data(), Filled);
      Next += Filled;
      Pos = 0;
    }
    byte = Buffer[Pos++];
    return true;
  }

 private:
  const TPictureFile& File;
  uint64_t Next, End;
  std::vector<uint8_t> Buffer = std::vector<uint8_t>(65536);
  size_t Pos = 0, Filled = 0;
};

// One color of a 16- or 32-bit pixel: its bits under the mask, scaled to 0..255.
struct TChannel {
  TChannel() : TChannel(0) {}
  explicit TChannel(uint32_t mask)
      : Mask(mask), Shift(mask ? std::countr_zero(mask) : 0), Max(mask >> Shift) {}
  uint8_t Of(uint32_t pixel) const {
    if (!Max) return 0;
    return uint8_t((uint64_t((pixel & Mask) >> Shift) * 255 + Max / 2) / Max);
  }
  uint32_t Mask;
  int Shift;
  uint32_t Max;
};

struct TBmpLayout {
  int64_t Width = 0, Height = 0;  // Height > 0; TopDown says how the rows are stored
  bool TopDown = false;
  int Bpp = 0;
  uint32_t Compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 or 6 bit fields
  uint64_t PixelsBegin = 0, PixelsEnd = 0;
  std::vector<TRgb> Palette;
  std::array<TChannel, 3> Channels{};
};

// Reads and checks the headers, the masks and the palette; the pixels' place in the file is
// checked against the file's length.
TBmpLayout ReadLayout(const TPictureFile& file) {
  std::array<uint8_t, 14 + 124> head{};
  const size_t got = size_t(std::min<uint64_t>(file.Size, head.size()));
  file.ReadAt(0, head.data(), got);
  if (got < 2 || head[0] != 'B' || head[1] != 'M') Refuse("it is not a BMP picture");
  auto tooShortFor = [&](uint64_t bytes, const char* what) {
    if (file.Size < bytes)
      Refuse(kEndsEarly + std::string("the file has ") + Number(file.Size) +
             " bytes, too few for " + what + " (" + Number(bytes) + ")");
  };
  tooShortFor(18, "its headers");
  const uint32_t infoSize = Get32(&head[14]);
  const bool core = infoSize == 12;
  if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 64 &&
      infoSize != 108 && infoSize != 124)
    Refuse(kUnknown + std::string("an info header of ") + Number(infoSize) + " bytes");
  tooShortFor(14 + infoSize, "its headers");
  const uint8_t* info = &head[14];

  TBmpLayout bmp;
  const uint32_t offBits = Get32(&head[10]);
  uint32_t sizeImage = 0, colorsUsed = 0;
  if (core) {
    bmp.Width = Get16(info + 4);
    bmp.Height = Get16(info + 6);
    bmp.Bpp = int(Get16(info + 10));
  } else {
    bmp.Width = int32_t(Get32(info + 4));
    bmp.Height = int32_t(Get32(info + 8));
    bmp.Bpp = int(Get16(info + 14));
    bmp.Compression = Get32(info + 16);
    sizeImage = Get32(info + 20);
    colorsUsed = Get32(info + 32);
  }
  if (bmp.Height < 0) {
    bmp.TopDown = true;
    bmp.Height = -bmp.Height;
  }
  if (bmp.Width <= 0 || bmp.Height == 0)
    Refuse(kContradicts + std::string("it says the picture is ") + std::to_string(bmp.Width) +
           " x " + Number(uint64_t(bmp.Height)) + " pixels");
  if (bmp.Width > kMaxBitmapSide || bmp.Height > kMaxBitmapSide)
    Refuse("it is " + Number(uint64_t(bmp.Width)) + " x " + Number(uint64_t(bmp.Height)) +
           " pixels; pictures up to " + Number(kMaxBitmapSide) + " x " + Number(kMaxBitmapSide) +
           " pixels can be imported");

  const int bpp = bmp.Bpp;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    Refuse(kUnknown + Number(uint64_t(bpp)) + " bits per pixel");
  const uint32_t c = bmp.Compression;
  // An OS/2 header of 64 bytes gives 3 and 4 other meanings (Huffman, 24-bit runs).
  if (c > 6 || c == 4 || c == 5 || (infoSize == 64 && c >= 3))
    Refuse(kUnknown + std::string("compression ") + Number(c));
  const bool fields = c == 3 || c == 6;
  if ((c == 1 && bpp != 8) || (c == 2 && bpp != 4) || (fields && bpp != 16 && bpp != 32))
    Refuse(kContradicts + std::string("compression ") + Number(c) + " does not go with " +
           Number(uint64_t(bpp)) + " bits per pixel");
  const bool coded = c == 1 || c == 2;
  if (coded && bmp.TopDown)
    Refuse(kContradicts + std::string("run-length coded rows must be stored bottom-up"));

  // Bit fields follow a 40-byte header and sit inside the longer ones.
  uint64_t paletteBegin = 14 + uint64_t(infoSize);
  std::array<uint32_t, 3> masks{};
  if (fields) {
    std::array<uint8_t, 12> m{};
    if (infoSize == 40) {
      const uint64_t maskBytes = c == 6 ? 16 : 12;
      tooShortFor(paletteBegin + maskBytes, "its headers and bit fields");
      file.ReadAt(paletteBegin, m.data(), m.size());
      paletteBegin += maskBytes;
    } else {
      std::copy_n(info + 40, m.size(), m.begin());
    }
    for (size_t i = 0; i < 3; ++i) masks[i] = Get32(&m[4 * i]);
  } else if (bpp == 16) {
    masks = {0x7C00, 0x03E0, 0x001F};
  } else if (bpp == 32) {
    masks = {0xFF0000, 0xFF00, 0xFF};
  }
  for (size_t i = 0; i < 3; ++i) bmp.Channels[i] = TChannel(masks[i]);

  // Deeper pictures may carry a palette as a hint for display; it is not needed here.
  uint64_t paletteEnd = paletteBegin;
  if (bpp <= 8) {
    const uint32_t most = 1u << bpp;
    if (colorsUsed > most)
      Refuse(kContradicts + Number(colorsUsed) + " colors for " + Number(uint64_t(bpp)) +
             " bits per pixel");
    const uint32_t colors = colorsUsed ? colorsUsed : most;
    const size_t entry = core ? 3 : 4;
    paletteEnd = paletteBegin + uint64_t(colors) * entry;
    if (offBits < paletteEnd && offBits >= paletteBegin)
      Refuse(kContradicts + std::string("a palette of ") + Number(colors) +
             " colors ends at byte " + Number(paletteEnd) + ", after the pixels start at byte " +
             Number(offBits));
    tooShortFor(paletteEnd, "its headers and palette");
    std::vector<uint8_t> raw(colors * entry);
    file.ReadAt(paletteBegin, raw.data(), raw.size());
    for (uint32_t i = 0; i < colors; ++i)
      bmp.Palette.push_back({raw[i * entry + 2], raw[i * entry + 1], raw[i * entry]});
  }
  if (offBits < paletteEnd)
    Refuse(kContradicts + std::string("the pixels would start at byte ") + Number(offBits) +
           ", inside the headers, which end at byte " + Number(paletteEnd));
  if (offBits > file.Size)
    Refuse(kEndsEarly + std::string("the pixels would start at byte ") + Number(offBits) +
           ", the file has " + Number(file.Size) + " bytes");
  bmp.PixelsBegin = offBits;

  if (coded) {
    // The coded stream's length is known only from the header (0 leaves it to the file's end);
    // uncompressed rows have theirs from the picture's size, whatever the header says beside.
    if (offBits + uint64_t(sizeImage) > file.Size)
      Refuse(kEndsEarly + std::string("the header says the pixels take ") + Number(sizeImage) +
             " bytes from byte " + Number(offBits) + ", the file has " + Number(file.Size) +
             " bytes");
    bmp.PixelsEnd = sizeImage ? offBits + sizeImage : file.Size;
  } else {
    const uint64_t stride = (uint64_t(bmp.Width) * uint64_t(bpp) + 31) / 32 * 4;
    bmp.PixelsEnd = offBits + stride * uint64_t(bmp.Height);
    if (bmp.PixelsEnd > file.Size)
      Refuse(kEndsEarly + std::string("the pixels of ") + Number(uint64_t(bmp.Width)) + " x " +
             Number(uint64_t(bmp.Height)) + " need bytes " + Number(offBits) + " to " +
             Number(bmp.PixelsEnd) + ", the file has " + Number(file.Size) + " bytes");
  }
  return bmp;
}

TRgb PaletteEntry(const TBmpLayout& bmp, uint32_t index) {
  // A palette shorter than the depth allows has black for the indices it lacks.
  return index < bmp.Palette.size() ? bmp.Palette[index] : TRgb{0, 0, 0};
}

void ReadUncompressed(const TPictureFile& file, const TBmpLayout& bmp, TRgbImage& out) {
  const uint64_t stride = (uint64_t(bmp.Width) * uint64_t(bmp.Bpp) + 31) / 32 * 4;
  std::vector<uint8_t> row((size_t(out.Width) * size_t(bmp.Bpp) + 7) / 8);
  for (int y = 0; y < out.Height; ++y) {
    const uint64_t stored = bmp.TopDown ? uint64_t(y) : uint64_t(bmp.Height - 1 - y);
    file.ReadAt(bmp.PixelsBegin + stored * stride, row.data(), row.size());
    for (int x = 0; x < out.Width; ++x) {
      const uint8_t* p = row.data();
      switch (bmp.Bpp) {
        case 1:
          out.Set(x, y, PaletteEntry(bmp, p[x / 8] >> (7 - x % 8) & 1));
          break;
        case 4:
          out.Set(x, y, PaletteEntry(bmp, p[x / 2] >> (x % 2 ? 0 : 4) & 15));
          break;
        case 8:
          out.Set(x, y, PaletteEntry(bmp, p[x]));
          break;
        case 24:
          out.Set(x, y, {p[3 * x + 2], p[3 * x + 1], p[3 * x]});
          break;
        default: {
          const uint32_t v = bmp.Bpp == 16 ? Get16(p + 2 * x) : Get32(p + 4 * x);
          out.Set(x, y, {bmp.Channels[0].Of(v), bmp.Channels[1].Of(v), bmp.Channels[2].Of(v)});
        }
      }
    }
  }
}

// Follows the whole stream, bottom row first, so that a stream that stops early or writes outside
// the picture is noticed even when the part that is kept is whole. Pixels it never sets have
// palette index 0.
void ReadRunLength(const TPictureFile& file, const TBmpLayout& bmp, TRgbImage& out) {
  const bool four = bmp.Compression == 2;
  const int64_t width = bmp.Width, height = bmp.Height;
  std::vector<uint8_t> kept(size_t(out.Width) * size_t(out.Height), 0);
  TByteStream in(file, bmp.PixelsBegin, bmp.PixelsEnd);
  int64_t x = 0, row = 0;  // row 0 is the bottom one
  auto where = [&] {
    return "at column " + Number(uint64_t(x)) + " of row " + Number(uint64_t(row)) +
           " from the bottom of the " + Number(uint64_t(width)) + " x " + Number(uint64_t(height)) +
           " picture";
  };
  auto need = [&](uint8_t& byte) {
    if (!in.Get(byte))
      Refuse(kEndsEarly + std::string("the coded pixels stop in the middle of a code ") + where());
  };
  auto fits = [&](int64_t count, const char* what) {
    if (row >= height) Refuse(kDamaged + std::string(what) + " " + where() + " lies below it");
    if (x + count > width)
      Refuse(kDamaged + std::string(what) + " of " + Number(uint64_t(count)) + " pixels " +
             where() + " goes past the end of its row");
  };
  auto put = [&](uint8_t index) {
    const int64_t y = height - 1 - row;
    if (x < out.Width && y < out.Height) kept[size_t(y) * size_t(out.Width) + size_t(x)] = index;
    ++x;
  };

  for (;;) {
    uint8_t count, value;
    if (!in.Get(count)) {
      // Some writers end with the last row instead of an end mark.
      if (row >= height || (row == height - 1 && x == width)) break;
      Refuse(kEndsEarly + std::string("the coded pixels stop ") + where());
    }
    need(value);
    if (count > 0) {
      fits(count, "a run");
      for (int i = 0; i < count; ++i) put(four ? (i % 2 ? value & 15 : value >> 4) : value);
    } else if (value == 0) {  // end of the row
      if (row >= height) Refuse(kDamaged + std::string("a row end ") + where() + " lies below it");
      x = 0;
      ++row;
    } else if (value == 1) {  // end of the picture
      break;
    } else if (value == 2) {  // jump right and up
      uint8_t dx, dy;
      need(dx);
      need(dy);
      if (x + dx > width || row + dy > height)
        Refuse(kDamaged + std::string("a jump by ") + Number(dx) + ", " + Number(dy) + " " +
               where() + " leaves the picture");
      x += dx;
      row += dy;
    } else {  // as many pixels stored one by one, padded to whole 16-bit words
      fits(value, "a stretch");
      const int bytes = four ? (value + 1) / 2 : value;
      uint8_t b = 0;
      for (int i = 0; i < value; ++i) {
        if (!four || i % 2 == 0) need(b);
        put(four ? (i % 2 ? b & 15 : b >> 4) : b);
      }
      if (bytes % 2) need(b);
    }
  }
  for (int y = 0; y < out.Height; ++y)
    for (int x2 = 0; x2 < out.Width; ++x2)
      out.Set(x2, y, PaletteEntry(bmp, kept[size_t(y) * size_t(out.Width) + size_t(x2)]));
}

}  // namespace

TRgbImage ReadBitmapCorner(const std::string& fileName, int maxWidth, int maxHeight) {
  try {
    const TPictureFile file(fileName);
    const TBmpLayout bmp = ReadLayout(file);
    TRgbImage out(int(std::min<int64_t>(bmp.Width, maxWidth)),
                  int(std::min<int64_t>(bmp.Height, maxHeight)));
    if (bmp.Compression == 1 || bmp.Compression == 2)
      ReadRunLength(file, bmp, out);
    else
      ReadUncompressed(file, bmp, out);
    return out;
  } catch (const TRefusal& refusal) {
    throw EFileError("Cannot read picture \"" + fileName + "\": " + refusal.Why);
  }
}
