#pragma once
// Picture files built field by field for the tests of the picture readers: BMP files whose every
// field can be made wrong on its own, and PNG files coded by hand (stored and run-length deflate
// blocks), so that huge pictures cost the test a few megabytes.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "document/FileIO.h"
#include "testing/FileTest.h"
#include "transfer/BitmapFile.h"
#include "transfer/RgbImage.h"

namespace picture_test {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A BMP file written field by field, so that each field can be made wrong on its own. The
// defaults describe the file a careful writer makes of Data.
struct TBmpFile {
  int32_t Width = 4, Height = 4;
  uint16_t Bpp = 24;
  uint32_t Compression = 0;
  std::vector<uint32_t> Palette{};  // 0xRRGGBB, stored as B, G, R, 0
  std::vector<uint32_t> Masks{};    // after the 40-byte header, for bit fields
  std::vector<uint8_t> Data{};      // the pixels as stored
  std::optional<uint32_t> OffBits{}, SizeImage{}, ColorsUsed{};

  uint32_t HeadersEnd() const { return uint32_t(54 + 4 * (Masks.size() + Palette.size())); }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out = {'B', 'M'};
    Put32(out, HeadersEnd() + uint32_t(Data.size()));
    Put32(out, 0);
    Put32(out, OffBits.value_or(HeadersEnd()));
    Put32(out, 40);
    Put32(out, uint32_t(Width));
    Put32(out, uint32_t(Height));
    Put16(out, 1);
    Put16(out, Bpp);
    Put32(out, Compression);
    Put32(out, SizeImage.value_or(uint32_t(Data.size())));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, ColorsUsed.value_or(uint32_t(Palette.size())));
    Put32(out, 0);
    for (uint32_t m : Masks) Put32(out, m);
    for (uint32_t c : Palette) Put32(out, c & 0xFFFFFF);
    out.insert(out.end(), Data.begin(), Data.end());
    return out;
  }
};

// Bytes per stored row: whole 32-bit words.
inline size_t Stride(int64_t width, int bpp) {
  return size_t((width * bpp + 31) / 32 * 4);
}

// Uncompressed rows, bottom row first, of a picture whose pixel (x, y) is pixel(x, y): a palette
// index for up to 8 bits, else the stored value (16 and 32 bits) or 0xRRGGBB (24 bits).
template <class F>
std::vector<uint8_t> StoredRows(int width, int height, int bpp, F pixel) {
  std::vector<uint8_t> out;
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(Stride(width, bpp), 0);
    for (int x = 0; x < width; ++x) {
      const uint32_t v = pixel(x, y);
      if (bpp < 8) {
        const int bit = x * bpp;
        row[size_t(bit / 8)] |= uint8_t(v << (8 - bpp - bit % 8));
      } else {
        for (int i = 0; i < bpp / 8; ++i) row[size_t(x * bpp / 8 + i)] = uint8_t(v >> (8 * i));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// A pattern that differs in every pixel of a small picture and is never all black.
inline uint32_t Noise(int x, int y) {
  return uint32_t(x * 2654435761u ^ y * 40503u) * 0x9E3779B1u >> 8 | 0x404040;
}

class TPictureFileTest : public TFileTest {
 protected:
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteAll(PathOf(name), bytes);
    return PathOf(name);
  }
  // A 24-bit picture of width x height pixels (bottom-up, or top-down for a negative height)
  // whose pixel data is a hole in the file: every pixel black except those set with Poke. Big on
  // paper, a few blocks on disk.
  std::string WriteSparse24(const std::string& name, int32_t width, int32_t height) {
    TBmpFile bmp{.Width = width, .Height = height};
    const uint64_t data = uint64_t(Stride(width, 24)) * uint64_t(std::abs(int64_t(height)));
    bmp.SizeImage = uint32_t(std::min<uint64_t>(data, 0xFFFFFFFFu));
    const std::string path = Write(name, bmp.Bytes());
    std::filesystem::resize_file(path, 54 + data);
    return path;
  }
  // Sets picture pixel (x, y) of a file made by WriteSparse24.
  static void Poke(const std::string& path, int32_t width, int32_t height, int x, int y, TRgb c) {
    if (x >= width || y >= std::abs(height)) return;
    const int64_t row = height > 0 ? height - 1 - y : y;
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(54 + uint64_t(row) * Stride(width, 24) + uint64_t(x) * 3));
    const char bgr[3] = {char(c.b), char(c.g), char(c.r)};
    f.write(bgr, 3);
  }
  // The message of the error that reading the file gives; fails the test when it reads.
  static std::string ReadError(const std::string& path) {
    try {
      const TRgbImage image = ReadBitmapFile(path);
      ADD_FAILURE() << "read as " << image.Width << " x " << image.Height;
    } catch (const EFileError& e) {
      return e.what();
    }
    return {};
  }
};

inline constexpr TRgb kRed{255, 0, 0}, kWhite{255, 255, 255}, kGreen{0, 255, 0}, kBlack{0, 0, 0};

}  // namespace picture_test

namespace png {

inline uint32_t Crc32(const uint8_t* data, size_t size) {
  return uint32_t(crc32(0L, data, uInt(size)));
}

inline void Put32BE(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (24 - 8 * i)));
}

inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32BE(out, uint32_t(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32BE(out, Crc32(&out[start], out.size() - start));
}

// Deflate bits, first bit lowest; Huffman codes go highest bit first.
struct TBits {
  std::vector<uint8_t> Out;
  uint32_t Acc = 0;
  int Count = 0;
  void Put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) {
      Acc |= ((v >> i) & 1) << Count;
      if (++Count == 8) Flush();
    }
  }
  void Code(uint32_t code, int n) {
    for (int i = n - 1; i >= 0; --i) Put(code >> i, 1);
  }
  void Flush() {
    if (Count) Out.push_back(uint8_t(Acc));
    Acc = 0;
    Count = 0;
  }
};

// An 8-bit grayscale PNG (Qt decodes it a byte a pixel). The first `storedRows` rows come from
// pixel(x, y) in stored blocks; the rest are 0, coded as runs, so that a 16384 x 16384 picture
// (256 MiB once decoded, past what Qt allocates) is a couple of megabytes.
template <class F>
std::vector<uint8_t> GrayPng(uint32_t width, uint32_t height, uint32_t storedRows, F pixel) {
  std::vector<uint8_t> out = {137, 'P', 'N', 'G', 13, 10, 26, 10}, header;
  Put32BE(header, width);
  Put32BE(header, height);
  header.insert(header.end(), {8, 0, 0, 0, 0});
  Chunk(out, "IHDR", header);

  TBits z;
  z.Out = {0x78, 0x01};
  uint32_t a = 1, b = 0;  // Adler-32
  std::vector<uint8_t> rows;
  for (uint32_t y = 0; y < storedRows; ++y) {
    rows.push_back(0);  // no filter
    for (uint32_t x = 0; x < width; ++x) rows.push_back(pixel(int(x), int(y)));
  }
  for (uint8_t v : rows) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  for (size_t at = 0; at < rows.size(); at += 65535) {
    const uint16_t n = uint16_t(std::min<size_t>(65535, rows.size() - at));
    z.Put(0, 3);  // not final, stored
    z.Flush();
    z.Out.insert(z.Out.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
    z.Out.insert(z.Out.end(), rows.begin() + long(at), rows.begin() + long(at + n));
  }
  uint64_t zeros = uint64_t(height - storedRows) * (width + 1);
  b = uint32_t((b + zeros % 65521 * a) % 65521);
  z.Put(1, 1);  // final, fixed codes
  z.Put(1, 2);
  if (rows.empty() && zeros > 0) {
    z.Code(0x30, 8);  // a literal 0 for the runs to repeat
    --zeros;
  }
  for (; zeros >= 258; zeros -= 258) {
    z.Code(0xC5, 8);  // length 258
    z.Code(0, 5);     // distance 1
  }
  for (; zeros > 0; --zeros) z.Code(0x30, 8);
  z.Code(0, 7);  // end of block
  z.Flush();
  Put32BE(z.Out, b << 16 | a);
  Chunk(out, "IDAT", z.Out);
  Chunk(out, "IEND", {});
  return out;
}

// A PNG picture of any size and interlacing, 8 or 16 bits per sample, without a palette, whose
// samples are all 0 but those of a few pixels: literals and runs of 258 in one deflate block of
// fixed codes, so that even 16384 x 16384 pixels of four 16-bit channels take a few megabytes.
// Before and After are whole chunks put around the picture data.
struct TSparsePng {
  uint32_t Width = 1, Height = 1;
  int Depth = 8, ColorType = 0;
  bool Interlaced = false;
  std::map<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>> Pixels{};  // (x, y): its bytes
  std::vector<uint8_t> Before{}, After{};

  std::vector<uint8_t> Bytes() const {
    static const uint32_t xs[7] = {0, 4, 0, 2, 0, 1, 0}, ys[7] = {0, 0, 4, 0, 2, 0, 1};
    static const uint32_t dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    const int channels = ColorType == 2 ? 3 : ColorType == 4 ? 2 : ColorType == 6 ? 4 : 1;
    const uint64_t pixelBytes = uint64_t(channels) * uint64_t(Depth / 8);
    // Where each pass starts in the filtered stream, and how long its rows are.
    uint64_t start[7] = {}, total = 0, rowBytes[7] = {};
    for (int p = 0; p < (Interlaced ? 7 : 1); ++p) {
      const uint64_t cols = Interlaced ? (Width + dx[p] - 1 - xs[p]) / dx[p] : Width;
      const uint64_t rows = Interlaced ? (Height + dy[p] - 1 - ys[p]) / dy[p] : Height;
      start[p] = total;
      rowBytes[p] = cols * pixelBytes;
      if (cols && rows) total += rows * (1 + rowBytes[p]);
    }
    std::map<uint64_t, uint8_t> set;
    for (const auto& [at, bytes] : Pixels) {
      const auto [x, y] = at;
      int p = 0;
      while (Interlaced && !((y % 8) >= ys[p] && (y - ys[p]) % dy[p] == 0 && (x % 8) >= xs[p] &&
                             (x - xs[p]) % dx[p] == 0))
        ++p;
      const uint64_t r = Interlaced ? (y - ys[p]) / dy[p] : y,
                     i = Interlaced ? (x - xs[p]) / dx[p] : x;
      for (size_t k = 0; k < bytes.size(); ++k)
        set[start[p] + r * (1 + rowBytes[p]) + 1 + i * pixelBytes + k] = bytes[k];
    }
    TBits z;
    z.Out = {0x78, 0x01};
    z.Put(1, 1);  // final, fixed codes
    z.Put(1, 2);
    uint64_t a = 1, b = 0, pos = 0;  // Adler-32
    auto literal = [&](uint8_t v) {
      if (v < 144)
        z.Code(0x30u + v, 8);
      else
        z.Code(0x190u + (v - 144u), 9);
      a = (a + v) % 65521;
      b = (b + a) % 65521;
      ++pos;
    };
    auto zeros = [&](uint64_t n) {
      if (n == 0) return;
      b = (b + n % 65521 * a) % 65521;
      pos += n;
      z.Code(0x30, 8);  // a literal 0 for the runs to repeat
      for (--n; n >= 258; n -= 258) {
        z.Code(0xC5, 8);  // length 258
        z.Code(0, 5);     // distance 1
      }
      for (; n > 0; --n) z.Code(0x30, 8);
    };
    for (const auto& [at, v] : set) {
      zeros(at - pos);
      literal(v);
    }
    zeros(total - pos);
    z.Code(0, 7);  // end of block
    z.Flush();
    Put32BE(z.Out, uint32_t(b << 16 | a));

    std::vector<uint8_t> out = {137, 'P', 'N', 'G', 13, 10, 26, 10}, header;
    Put32BE(header, Width);
    Put32BE(header, Height);
    header.insert(header.end(), {uint8_t(Depth), uint8_t(ColorType), 0, 0, uint8_t(Interlaced)});
    Chunk(out, "IHDR", header);
    out.insert(out.end(), Before.begin(), Before.end());
    Chunk(out, "IDAT", z.Out);
    out.insert(out.end(), After.begin(), After.end());
    Chunk(out, "IEND", {});
    return out;
  }
};

}  // namespace png
