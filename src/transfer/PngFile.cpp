#include "transfer/PngFile.h"

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "document/FileIO.h"
#include "transfer/BitmapReader.h"

namespace {

std::string Quoted(const std::string& fileName) {
  return "\"" + fileName + "\"";
}

[[noreturn]] void RefusePng(const std::string& fileName, const std::string& why) {
  throw EFileError("Cannot read picture " + Quoted(fileName) + ": " + why);
}

constexpr std::array<uint8_t, 8> kPngSignature = {137, 'P', 'N', 'G', 13, 10, 26, 10};
// Signature, then the header chunk: length, "IHDR", 13 bytes of data, CRC.
constexpr size_t kPngHeadSize = 33;
constexpr size_t kPngWidthAt = 16, kPngHeightAt = 20, kPngDepthAt = 24, kPngColorAt = 25,
                 kPngInterlaceAt = 28, kPngCrcAt = 29;
// The chunks the program uses are tiny (a palette is 768 bytes); skipped chunks are never
// allocated, but libpng checks every chunk's length against this too and only warns.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;
constexpr png_uint_32 kMaxCachedChunks = 32;

uint32_t Get32BE(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The chunk checksum of PNG files: zlib's CRC-32, which libpng itself uses.
uint32_t Crc32(const uint8_t* data, size_t size) {
  return uint32_t(crc32(0L, data, uInt(size)));
}

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : Fd(fd) {}
  ~TFileDescriptor() { ::close(Fd); }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Fd;
};

// What libpng's callbacks share with the code that called libpng. libpng reports errors by
// calling back and never returning, so the error callback jumps back to the setjmp of that code
// (libpng is C: an exception must not travel through it). Only plain data lives here, and every
// buffer is allocated before the jump point, so the jump skips no destructor.
struct TPngCall {
  int Fd = -1;
  uint64_t Offset = 0;
  std::vector<uint8_t>* Output = nullptr;
  char Message[256] = {};
  char EndOfFile[64] = {};
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* call = static_cast<TPngCall*>(png_get_error_ptr(png));
  std::snprintf(call->Message, sizeof call->Message, "%s", message ? message : "");
  png_longjmp(png, 1);
}

// libpng's warnings concern things the program does not use (or a picture cut on purpose);
// nothing of them belongs in the program's output.
void OnPngWarning(png_structp, png_const_charp) {}

void OnPngRead(png_structp png, png_bytep data, size_t size) {
  auto* call = static_cast<TPngCall*>(png_get_io_ptr(png));
  while (size > 0) {
    const ssize_t got = ::pread(call->Fd, data, size, off_t(call->Offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) png_error(png, std::strerror(errno));
    if (got == 0) {
      std::snprintf(call->EndOfFile, sizeof call->EndOfFile, "the file ends after %llu bytes",
                    static_cast<unsigned long long>(call->Offset));
      png_error(png, call->EndOfFile);
    }
    data += got;
    size -= size_t(got);
    call->Offset += uint64_t(got);
  }
}

void OnPngWrite(png_structp png, png_bytep data, size_t size) {
  auto* call = static_cast<TPngCall*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    call->Output->insert(call->Output->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  if (!stored) png_error(png, "out of memory");
}

void OnPngFlush(png_structp) {}

// 16-bit samples come to 8 bits rounded to the nearest, as the program has always read them.
uint8_t Sample(const uint8_t* p, bool sixteen) {
  return sixteen ? uint8_t(((uint32_t(p[0]) << 8 | p[1]) * 255 + 32767) / 65535) : p[0];
}

// How the decoded rows (after png_set_packing: one byte per sample up to 8 bits, two big-endian
// bytes for 16) become colors.
struct TPixelMap {
  int ColorType = 0;
  bool Sixteen = false;
  int Channels = 1;
  std::array<TRgb, 256> Table{};  // palette and gray up to 8 bits, by sample value
  // Transparency, for the callers that ask: the palette's alpha (tRNS) by index, or the one
  // gray or RGB value (raw samples) that tRNS marks transparent.
  std::array<uint8_t, 256> PaletteAlpha{};
  bool HasKey = false;
  std::array<uint16_t, 3> Key{};

  static uint16_t Raw(const uint8_t* p, bool sixteen) {
    return sixteen ? uint16_t(p[0] << 8 | p[1]) : p[0];
  }
  // Alpha below half, or the transparent value.
  bool Transparent(const uint8_t* p) const {
    const int step = Sixteen ? 2 : 1, half = Sixteen ? 0x8000 : 0x80;
    switch (ColorType) {
      case PNG_COLOR_TYPE_PALETTE: return PaletteAlpha[p[0]] < 0x80;
      case PNG_COLOR_TYPE_GRAY_ALPHA: return Raw(p + step, Sixteen) < half;
      case PNG_COLOR_TYPE_RGB_ALPHA: return Raw(p + 3 * step, Sixteen) < half;
      case PNG_COLOR_TYPE_GRAY: return HasKey && Raw(p, Sixteen) == Key[0];
      default:
        return HasKey && Raw(p, Sixteen) == Key[0] && Raw(p + step, Sixteen) == Key[1] &&
               Raw(p + 2 * step, Sixteen) == Key[2];
    }
  }

  TRgb operator()(const uint8_t* p) const {
    switch (ColorType) {
      case PNG_COLOR_TYPE_PALETTE:
        return Table[p[0]];
      case PNG_COLOR_TYPE_GRAY:
      case PNG_COLOR_TYPE_GRAY_ALPHA: {
        if (!Sixteen)
          return ColorType == PNG_COLOR_TYPE_GRAY ? Table[p[0]] : TRgb{p[0], p[0], p[0]};
        const uint8_t v = Sample(p, true);
        return {v, v, v};
      }
      default:
        return {Sample(p, Sixteen), Sample(p + (Sixteen ? 2 : 1), Sixteen),
                Sample(p + (Sixteen ? 4 : 2), Sixteen)};
    }
  }
};

// The colors of a palette or gray picture as the program has always shown them: a palette index
// past the palette's end shows the first entry; gray up to 8 bits is spread over 0..255, and
// its transparent value (tRNS), from 2 bits on, is black. Alpha is dropped everywhere else.
void FillTable(png_structp png, png_infop info, int depth, TPixelMap& map) {
  if (map.ColorType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp palette = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &palette, &count);
    count = std::clamp(count, 0, 256);
    for (int i = 0; i < 256; ++i) {
      const png_color& c = palette[i < count ? i : 0];
      map.Table[size_t(i)] = {c.red, c.green, c.blue};
    }
    // A one-bit picture has two colors whatever its palette holds; a missing second is white.
    if (depth == 1 && count < 2) map.Table[1] = {255, 255, 255};
    map.PaletteAlpha.fill(0xFF);
    png_bytep alpha = nullptr;
    int alphas = 0;
    png_color_16p unused = nullptr;
    if (png_get_tRNS(png, info, &alpha, &alphas, &unused) && alpha)
      for (int i = 0; i < std::clamp(alphas, 0, 256); ++i) map.PaletteAlpha[size_t(i)] = alpha[i];
    return;
  } else if (map.ColorType == PNG_COLOR_TYPE_GRAY && depth <= 8) {
    const int top = (1 << depth) - 1;
    for (int i = 0; i <= top; ++i) {
      const uint8_t v = uint8_t(i * 255 / top);
      map.Table[size_t(i)] = {v, v, v};
    }
    png_bytep alpha = nullptr;
    int count = 0;
    png_color_16p transparent = nullptr;
    if (depth > 1 && png_get_tRNS(png, info, &alpha, &count, &transparent) && transparent &&
        transparent->gray <= top)
      map.Table[transparent->gray] = {0, 0, 0};
  }
  png_bytep alpha = nullptr;
  int count = 0;
  png_color_16p key = nullptr;
  if ((map.ColorType == PNG_COLOR_TYPE_GRAY || map.ColorType == PNG_COLOR_TYPE_RGB) &&
      png_get_tRNS(png, info, &alpha, &count, &key) && key) {
    map.HasKey = true;
    map.Key = map.ColorType == PNG_COLOR_TYPE_GRAY
                  ? std::array<uint16_t, 3>{key->gray, 0, 0}
                  : std::array<uint16_t, 3>{key->red, key->green, key->blue};
  }
}

}  // namespace

TRgbImage ReadPngCorner(const std::string& fileName, int maxWidth, int maxHeight,
                        std::vector<uint8_t>* transparent) {
  const TFileDescriptor file(OpenInputFile(fileName));
  // The header is checked here first, so that every refusal the program can word itself names
  // its reason (and so that the buffers below are sized before libpng runs).
  std::array<uint8_t, kPngHeadSize> head{};
  size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = ::pread(file.Fd, head.data() + got, head.size() - got, off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RefusePng(fileName, std::strerror(errno));
    if (n == 0) break;
    got += size_t(n);
  }
  if (got < kPngSignature.size() ||
      !std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin()))
    RefusePng(fileName, "it is no PNG picture");
  if (got < head.size()) RefusePng(fileName, "the picture data ends early");
  if (Get32BE(&head[8]) != 13 || std::memcmp(&head[12], "IHDR", 4) != 0 ||
      Crc32(&head[12], 17) != Get32BE(&head[kPngCrcAt]))
    RefusePng(fileName, "the picture's header is damaged");
  const uint32_t width = Get32BE(&head[kPngWidthAt]), height = Get32BE(&head[kPngHeightAt]);
  const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
    RefusePng(fileName, "the picture's header contradicts itself: it says the picture is " + size);
  const std::string side = std::to_string(kMaxBitmapSide);
  if (width > uint32_t(kMaxBitmapSide) || height > uint32_t(kMaxBitmapSide))
    RefusePng(fileName, "it is " + size + "; pictures up to " + side + " x " + side +
                            " pixels can be imported");
  const bool interlaced = head[kPngInterlaceAt] != 0;
  if (interlaced && uint64_t(width) * height > kMaxInterlacedPngPixels)
    RefusePng(fileName, "it is an interlaced picture of " + size + "; interlaced pictures up to " +
                            std::to_string(kMaxInterlacedPngPixels) +
                            " pixels can be imported (saved without interlacing, pictures up to " +
                            side + " x " + side + " pixels can)");

  // Everything that lives across libpng's calls exists before the jump point.
  TRgbImage corner(int(std::min<uint32_t>(width, uint32_t(maxWidth))),
                   int(std::min<uint32_t>(height, uint32_t(maxHeight))));
  std::vector<uint8_t> row(size_t(width) * 8);  // up to four 16-bit samples a pixel
  if (transparent) transparent->assign(size_t(corner.Width) * size_t(corner.Height), 0);
  TPngCall call;
  call.Fd = file.Fd;
  TPixelMap map;
  map.ColorType = head[kPngColorAt];
  map.Sixteen = head[kPngDepthAt] == 16;
  map.Channels = map.ColorType == PNG_COLOR_TYPE_RGB          ? 3
                 : map.ColorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                 : map.ColorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                              : 1;
  const size_t pixelBytes = size_t(map.Channels) * (map.Sixteen ? 2 : 1);

  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &call, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    RefusePng(fileName, "out of memory");
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    RefusePng(fileName,
              "the picture data is damaged or ends early (" + std::string(call.Message) + ")");
  }
  png_set_read_fn(png, &call, OnPngRead);
  png_set_user_limits(png, png_uint_32(kMaxBitmapSide), png_uint_32(kMaxBitmapSide));
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, kMaxCachedChunks);
  // Every chunk but the picture's own (header, palette, transparency, data, end) is passed over
  // without being stored or decompressed: text, profiles and metadata cannot cost memory.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  // Pictures whose compressed data reach further back than their header says decode as before.
  png_set_option(png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
  png_read_info(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (depth < 8) png_set_packing(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) > row.size()) png_error(png, "unexpected row size");
  FillTable(png, info, depth, map);

  // Without libpng's interlace handling every pass comes as its own small picture; its pixels
  // are placed here, so no more than one row is ever held besides the corner.
  const int passes = interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const png_uint_32 columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
    const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
    if (columns == 0 || rows == 0) continue;
    for (png_uint_32 r = 0; r < rows; ++r) {
      const png_uint_32 y = interlaced ? PNG_ROW_FROM_PASS_ROW(r, pass) : r;
      // Rows below the corner matter only while a later pass still has to be reached.
      if (y >= png_uint_32(corner.Height) && pass == passes - 1) break;
      png_read_row(png, row.data(), nullptr);
      if (y >= png_uint_32(corner.Height)) continue;
      for (png_uint_32 i = 0; i < columns; ++i) {
        const png_uint_32 x = interlaced ? PNG_COL_FROM_PASS_COL(i, pass) : i;
        if (x >= png_uint_32(corner.Width)) break;
        corner.Set(int(x), int(y), map(&row[i * pixelBytes]));
        if (transparent)
          (*transparent)[size_t(y) * size_t(corner.Width) + x] = map.Transparent(&row[i * pixelBytes]);
      }
    }
  }
  // The rest of the file is still walked to its end, its chunks checked and skipped, so a file
  // cut short or damaged after the rows that are kept is refused as before.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return corner;
}

std::vector<uint8_t> EncodePngFile(const TRgbImage& image, const std::string& fileName) {
  std::vector<uint8_t> bytes;
  TPngCall call;
  call.Output = &bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &call, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw EFileError("Cannot write picture " + Quoted(fileName) + ": out of memory");
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw EFileError("Cannot write picture " + Quoted(fileName) + ": " + call.Message);
  }
  png_set_write_fn(png, &call, OnPngWrite, OnPngFlush);
  // The settings the program's pictures have always been written with: libpng's default
  // compression and filters, 100 dots per inch.
  png_set_IHDR(png, info, png_uint_32(image.Width), png_uint_32(image.Height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, 3937, 3937, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  for (int y = 0; y < image.Height; ++y)
    png_write_row(png, image.Pixels.data() + size_t(y) * size_t(image.Width) * 3);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}
