#include "transfer/qt/BitmapFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <optional>

#include "testing/FileTest.h"
#include "transfer/BitmapImport.h"
#include "transfer/qt/QtImage.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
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
size_t Stride(int64_t width, int bpp) {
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
uint32_t Noise(int x, int y) {
  return uint32_t(x * 2654435761u ^ y * 40503u) * 0x9E3779B1u >> 8 | 0x404040;
}

class BitmapFileTest : public TFileTest {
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

constexpr TRgb kRed{255, 0, 0}, kWhite{255, 255, 255}, kGreen{0, 255, 0}, kBlack{0, 0, 0};

TEST_F(BitmapFileTest, ExportIsA24BitPictureOfTheDisplay) {
  TCharsetDocument doc;
  ExportBitmap(doc, PathOf("empty.bmp"));
  const std::vector<uint8_t> file = ReadFileBytes(PathOf("empty.bmp"), 1 << 20);
  ASSERT_GE(file.size(), 54u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(file[28], 24);  // bits per pixel
  EXPECT_EQ(file[30], 0);   // no compression
  TRgbImage image = ReadBitmapFile(PathOf("empty.bmp"));
  ASSERT_EQ(image.Width, 256);
  ASSERT_EQ(image.Height, 64);
  EXPECT_TRUE(std::all_of(image.Pixels.begin(), image.Pixels.end(), [](uint8_t v) { return !v; }));

  // Hi-res: one picture pixel per display pixel, in the view mode's arrangement.
  doc.SetViewMode(csvm2x1);
  doc.GlobalBackgroundColor = 6;
  doc.FillColorRAM(7);
  doc.SetBit(9, 0, 1);
  ExportBitmap(doc, PathOf("hires.bmp"));
  image = ReadBitmapFile(PathOf("hires.bmp"));
  EXPECT_EQ(image.At(9, 0), PaletteColor(7));
  EXPECT_EQ(image.At(8, 0), PaletteColor(6));
  EXPECT_EQ(image.At(10, 0), PaletteColor(6));

  // Multicolor: pairs, and line colors per row when they are on.
  doc.Multicolor = true;
  doc.LineBasedColor = true;
  doc.LineColors[0][0] = 2;
  doc.LineColors[0][1] = 5;
  ExportBitmap(doc, PathOf("multi.bmp"));
  image = ReadBitmapFile(PathOf("multi.bmp"));
  EXPECT_EQ(image.At(8, 0), PaletteColor(doc.LineColors[1][0]));  // pair %01 at x 8..9
  EXPECT_EQ(image.At(9, 0), image.At(8, 0));
  EXPECT_EQ(image.At(0, 0), PaletteColor(2));
  EXPECT_EQ(image.At(1, 0), PaletteColor(2));
  EXPECT_EQ(image.At(0, 1), PaletteColor(5));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; x += 2) ASSERT_EQ(image.At(x + 1, y), image.At(x, y));
}

TEST_F(BitmapFileTest, ReadsPalettePicturesAndCutsLargeOnes) {
  QImage mono(300, 70, QImage::Format_Mono);
  mono.setColor(0, qRgb(0, 0, 0));
  mono.setColor(1, qRgb(255, 255, 255));
  mono.fill(1);
  mono.setPixel(0, 0, 0);
  ASSERT_TRUE(mono.save(QString::fromStdString(PathOf("mono.bmp")), "BMP"));
  QImage indexed = ToQImage(TRgbImage(4, 3)).convertToFormat(QImage::Format_Indexed8);
  ASSERT_TRUE(indexed.save(QString::fromStdString(PathOf("eight.bmp")), "BMP"));

  TRgbImage image = ReadBitmapFile(PathOf("mono.bmp"));
  EXPECT_EQ(image.Width, 256);
  EXPECT_EQ(image.Height, 64);
  EXPECT_EQ(image.At(0, 0), (TRgb{0, 0, 0}));
  EXPECT_EQ(image.At(255, 63), (TRgb{255, 255, 255}));
  EXPECT_EQ(ReadBitmapFile(PathOf("eight.bmp")).Width, 4);

  TCharsetDocument doc;
  ImportBitmap(doc, PathOf("mono.bmp"), false, false);
  EXPECT_EQ(doc.PixelPlane[PlaneIndex(0, 0)], 0);
  EXPECT_EQ(doc.PixelPlane[PlaneIndex(1, 0)], 1);
  EXPECT_EQ(doc.PixelPlane[PlaneIndex(255, 63)], 1);
  EXPECT_FALSE(doc.Modified());
}

// Only the top-left 256 x 64 pixels can reach the document, so only they are read: a picture far
// larger than what a whole-picture reader would allocate still imports, cut.
TEST_F(BitmapFileTest, LargePicturesImportCutWithoutReadingTheWholePicture) {
  struct {
    const char* name;
    int32_t width, height;
  } cases[] = {
      {"6000 x 6000", 6000, 6000},
      {"16384 x 16384", 16384, 16384},
      {"16384 x 16384 top-down", 16384, -16384},
      {"16384 x 64", 16384, 64},
      {"300 x 16384", 300, 16384},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteSparse24("large.bmp", c.width, c.height);
    Poke(path, c.width, c.height, 0, 0, kWhite);
    Poke(path, c.width, c.height, 255, 63, kRed);
    Poke(path, c.width, c.height, 256, 0, kGreen);  // beyond the cut
    Poke(path, c.width, c.height, 0, 64, kGreen);

    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    const TRgbImage image = ReadBitmapFile(path);
    ::getrusage(RUSAGE_SELF, &after);
    // The whole 16384 x 16384 picture would take 1 GiB; the corner takes 48 KiB.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "KiB more in use";
    ASSERT_EQ(image.Width, 256);
    ASSERT_EQ(image.Height, 64);
    EXPECT_EQ(image.At(0, 0), kWhite);
    EXPECT_EQ(image.At(1, 0), kBlack);
    EXPECT_EQ(image.At(255, 63), kRed);
    EXPECT_EQ(image.At(255, 0), kBlack);
    EXPECT_EQ(image.At(0, 63), kBlack);

    TCharsetDocument doc;
    ImportBitmap(doc, path, false, false);
    EXPECT_EQ(doc.PixelPlane[PlaneIndex(0, 0)], 1);
    EXPECT_EQ(doc.PixelPlane[PlaneIndex(1, 0)], 0);
  }

  // Run-length coded: small on disk, 256 MiB of pixels once unpacked.
  const int side = 16384;
  TBmpFile rle{
      .Width = side, .Height = side, .Bpp = 8, .Compression = 1, .Palette = {0x000000, 0xFFFFFF}};
  for (int row = 0; row < side; ++row) {  // bottom row first
    int left = side;
    if (row == side - 1) {  // the picture's top row starts with one white pixel
      rle.Data.insert(rle.Data.end(), {1, 1});
      --left;
    }
    for (; left > 0; left -= std::min(left, 255))
      rle.Data.insert(rle.Data.end(), {uint8_t(std::min(left, 255)), 0});
    rle.Data.insert(rle.Data.end(), {0, 0});
  }
  rle.Data.insert(rle.Data.end(), {0, 1});
  const TRgbImage image = ReadBitmapFile(Write("rle.bmp", rle.Bytes()));
  ASSERT_EQ(image.Width, 256);
  ASSERT_EQ(image.Height, 64);
  EXPECT_EQ(image.At(0, 0), kWhite);
  EXPECT_EQ(image.At(1, 0), kBlack);
}

TEST_F(BitmapFileTest, APictureTooLargeToImportIsRefusedWithItsSize) {
  struct {
    int32_t width, height;
    const char* size;
  } cases[] = {
      {20000, 20000, "is 20000 x 20000 pixels; "},
      {16385, 1, "is 16385 x 1 pixels; "},
      {1, -16385, "is 1 x 16385 pixels; "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string path = WriteSparse24("huge.bmp", c.width, c.height);
    const std::string message = ReadError(path);
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(c.size), std::string::npos) << message;
  }
}

// A picture Qt reads is read alike, whatever its depth and coding, and cut at 256 x 64.
TEST_F(BitmapFileTest, EveryDepthAndCodingReadsAsQtReadsIt) {
  std::vector<uint32_t> palette16, palette256;
  for (int i = 0; i < 256; ++i) (i < 16 ? palette16 : palette256).push_back(Noise(i, 99));
  palette256.insert(palette256.begin(), palette16.begin(), palette16.end());
  // Run-length coded rows of width 300: runs and absolute stretches. Qt leaves the pixels that a
  // jump skips as they happened to be, so there is none here.
  std::vector<uint8_t> rle8, rle4;
  for (int row = 0; row < 70; ++row) {
    rle8.insert(rle8.end(), {200, uint8_t(row), 0, 5, 1, 2, 3, 4, 5, 0});  // 205 pixels
    rle8.insert(rle8.end(), {45, 3, 50, uint8_t(row + 7), 0, 0});          // 95 more
    rle4.insert(rle4.end(), {250, uint8_t(row * 17), 0, 6, 0x12, 0x34, 0x56, 0});
    rle4.insert(rle4.end(), {0, 3, 0xAB, 0xC0, 41, 0x9F, 0, 0});  // 3 more, 41 more
  }
  rle8.insert(rle8.end(), {0, 1});
  rle4.insert(rle4.end(), {0, 1});
  struct {
    const char* name;
    TBmpFile bmp;
  } cases[] = {
      {"1 bit",
       {.Width = 300,
        .Height = 70,
        .Bpp = 1,
        .Palette = {0x102030, 0xF0E0D0},
        .Data = StoredRows(300, 70, 1, [](int x, int y) { return Noise(x, y) & 1; })}},
      {"4 bits",
       {.Width = 301,
        .Height = 3,
        .Bpp = 4,
        .Palette = palette16,
        .Data = StoredRows(301, 3, 4, [](int x, int y) { return Noise(x, y) & 15; })}},
      {"8 bits",
       {.Width = 7,
        .Height = 65,
        .Bpp = 8,
        .Palette = palette256,
        .Data = StoredRows(7, 65, 8, [](int x, int y) { return Noise(x, y) & 255; })}},
      {"8 bits, 20 colors used",
       {.Width = 5,
        .Height = 5,
        .Bpp = 8,
        .Palette = std::vector<uint32_t>(palette256.begin(), palette256.begin() + 20),
        .Data = StoredRows(5, 5, 8, [](int x, int y) { return Noise(x, y) % 20; })}},
      {"24 bits", {.Width = 257, .Height = 66, .Data = StoredRows(257, 66, 24, Noise)}},
      {"24 bits, 3 x 2", {.Width = 3, .Height = 2, .Data = StoredRows(3, 2, 24, Noise)}},
      {"32 bits", {.Width = 9, .Height = 4, .Bpp = 32, .Data = StoredRows(9, 4, 32, Noise)}},
      {"32 bits, bit fields",
       {.Width = 9,
        .Height = 4,
        .Bpp = 32,
        .Compression = 3,
        .Masks = {0xFF00, 0xFF0000, 0xFF000000},
        .Data = StoredRows(9, 4, 32, [](int x, int y) { return Noise(x, y) << 8; })}},
      {"RLE8",
       {.Width = 300,
        .Height = 70,
        .Bpp = 8,
        .Compression = 1,
        .Palette = palette256,
        .Data = rle8}},
      {"RLE4",
       {.Width = 300,
        .Height = 70,
        .Bpp = 4,
        .Compression = 2,
        .Palette = palette16,
        .Data = rle4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("depth.bmp", c.bmp.Bytes());
    QImage qt;
    ASSERT_TRUE(qt.load(QString::fromStdString(path), "BMP"));
    const TRgbImage expected =
        FromQImage(qt.copy(0, 0, std::min(qt.width(), 256), std::min(qt.height(), 64)));
    const TRgbImage image = ReadBitmapFile(path);
    ASSERT_EQ(image.Width, expected.Width);
    ASSERT_EQ(image.Height, expected.Height);
    EXPECT_EQ(image.Pixels, expected.Pixels);
  }

  // 16 bits: each channel's full scale is 255 (Qt stops at 248 for five bits).
  const uint32_t pixels555[] = {0x7FFF, 0x0000, 0x7C00, 0x0010};
  const uint32_t pixels565[] = {0xFFFF, 0x07E0, 0x0400, 0xF800};
  const TBmpFile five{.Width = 4,
                      .Height = 1,
                      .Bpp = 16,
                      .Data = StoredRows(4, 1, 16, [&](int x, int) { return pixels555[x]; })};
  const TBmpFile six{.Width = 4,
                     .Height = 1,
                     .Bpp = 16,
                     .Compression = 3,
                     .Masks = {0xF800, 0x07E0, 0x001F},
                     .Data = StoredRows(4, 1, 16, [&](int x, int) { return pixels565[x]; })};
  TRgbImage image = ReadBitmapFile(Write("555.bmp", five.Bytes()));
  EXPECT_EQ(image.At(0, 0), kWhite);
  EXPECT_EQ(image.At(1, 0), kBlack);
  EXPECT_EQ(image.At(2, 0), kRed);
  EXPECT_EQ(image.At(3, 0), (TRgb{0, 0, 132}));
  image = ReadBitmapFile(Write("565.bmp", six.Bytes()));
  EXPECT_EQ(image.At(0, 0), kWhite);
  EXPECT_EQ(image.At(1, 0), kGreen);
  EXPECT_EQ(image.At(2, 0), (TRgb{0, 130, 0}));
  EXPECT_EQ(image.At(3, 0), kRed);
}

// A file cut short, or whose headers do not fit together, is refused: nothing of it reaches the
// document, and the message names the file.
TEST_F(BitmapFileTest, CutOrInconsistentPicturesAreRefused) {
  const TBmpFile good{.Width = 40, .Height = 30, .Data = StoredRows(40, 30, 24, Noise)};
  const std::vector<uint8_t> file = good.Bytes();
  auto cut = [&](size_t size) { return std::vector<uint8_t>(file.begin(), file.begin() + size); };
  auto with = [&](auto change) {
    TBmpFile bmp = good;
    change(bmp);
    return bmp.Bytes();
  };
  // Run-length coded 10 x 2 pictures from a stream.
  auto rle = [](uint32_t compression, std::vector<uint8_t> data) {
    return TBmpFile{.Width = 10,
                    .Height = 2,
                    .Bpp = uint16_t(compression == 1 ? 8 : 4),
                    .Compression = compression,
                    .Palette = {0x000000, 0xFFFFFF},
                    .Data = data}
        .Bytes();
  };
  const char* kEndsEarly = "the picture data ends early";
  const char* kContradicts = "the picture's header contradicts itself";
  const char* kDamaged = "the picture data is damaged";
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"cut to 100 bytes", cut(100), kEndsEarly},
      {"half the pixels", cut(54 + good.Data.size() / 2), kEndsEarly},
      {"one byte short", cut(file.size() - 1), kEndsEarly},
      {"cut in the header", cut(40), kEndsEarly},
      {"only the file header", cut(14), kEndsEarly},
      {"pixels at offset 0", with([](TBmpFile& b) { b.OffBits = 0; }), kContradicts},
      {"pixels inside the header", with([](TBmpFile& b) { b.OffBits = 50; }), kContradicts},
      {"pixels past the end", with([&](TBmpFile& b) { b.OffBits = uint32_t(file.size() + 1); }),
       kEndsEarly},
      {"pixels at 0xFFFFFFFF", with([](TBmpFile& b) { b.OffBits = 0xFFFFFFFF; }), kEndsEarly},
      {"taller than the file", with([](TBmpFile& b) { b.Height = 31; }), kEndsEarly},
      {"wider than the file", with([](TBmpFile& b) { b.Width = 41; }), kEndsEarly},
      {"width 0", with([](TBmpFile& b) { b.Width = 0; }), kContradicts},
      {"negative width", with([](TBmpFile& b) { b.Width = -40; }), kContradicts},
      {"height 0", with([](TBmpFile& b) { b.Height = 0; }), kContradicts},
      {"2 bits per pixel", with([](TBmpFile& b) { b.Bpp = 2; }), "2 bits per pixel"},
      {"24 bits run-length coded", with([](TBmpFile& b) { b.Compression = 1; }), kContradicts},
      {"palette over the pixels", with([](TBmpFile& b) {
         b.Bpp = 8;
         b.Width = 120;
         b.Palette = {0, 0xFFFFFF};
         b.ColorsUsed = 256;
       }),
       kContradicts},
      {"300 colors of 8 bits", with([](TBmpFile& b) {
         b.Bpp = 8;
         b.Width = 120;
         b.Palette.assign(300, 0xFFFFFF);
       }),
       kContradicts},
      {"top-down run-length coding",
       TBmpFile{.Width = 2,
                .Height = -1,
                .Bpp = 8,
                .Compression = 1,
                .Palette = {0, 0xFFFFFF},
                .Data = {2, 1, 0, 1}}
           .Bytes(),
       kContradicts},
      {"RLE8 run past the row", rle(1, {11, 1, 0, 0, 10, 1, 0, 1}), kDamaged},
      {"RLE8 second run past the row", rle(1, {6, 1, 5, 1, 0, 1}), kDamaged},
      {"RLE8 stretch past the row", rle(1, {4, 1, 0, 7, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}), kDamaged},
      {"RLE8 run past the picture", rle(1, {10, 1, 0, 0, 10, 1, 0, 0, 1, 1, 0, 1}), kDamaged},
      {"RLE8 jump past the row", rle(1, {5, 1, 0, 2, 6, 0, 0, 1}), kDamaged},
      {"RLE8 jump past the picture", rle(1, {0, 2, 0, 3, 1, 1, 0, 1}), kDamaged},
      {"RLE8 stream cut", rle(1, {10, 1, 0, 0, 4, 1}), kEndsEarly},
      {"RLE8 cut in a stretch", rle(1, {10, 1, 0, 0, 0, 6, 1, 1}), kEndsEarly},
      {"RLE8 cut in a jump", rle(1, {10, 1, 0, 0, 0, 2, 1}), kEndsEarly},
      {"RLE8 longer than the file",
       [&] {
         std::vector<uint8_t> b = rle(1, {10, 1, 0, 0, 10, 1, 0, 1});
         b[34] = 200;  // biSizeImage
         return b;
       }(),
       kEndsEarly},
      {"RLE4 run past the row", rle(2, {11, 0x11, 0, 0, 10, 0x11, 0, 1}), kDamaged},
      {"RLE4 stretch past the row", rle(2, {8, 0x11, 0, 3, 0x11, 0x10, 0, 1}), kDamaged},
      {"RLE4 stream cut", rle(2, {10, 0x11, 0, 0}), kEndsEarly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("hostile.bmp", c.bytes);
    TCharsetDocument doc;
    doc.SetBit(4, 4, 1);
    doc.Multicolor = true;
    try {
      ImportBitmap(doc, path, false, false);
      ADD_FAILURE() << "imported";
    } catch (const EFileError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    EXPECT_EQ(doc.GetBit(4, 4), 1);
    EXPECT_TRUE(doc.Multicolor);
  }

  // The same streams made whole are read.
  EXPECT_EQ(ReadBitmapFile(Write("ok.bmp", rle(1, {10, 1, 0, 0, 4, 1, 0, 2, 2, 0, 0, 1}))).At(9, 0),
            kBlack);
  EXPECT_EQ(ReadBitmapFile(Write("ok.bmp", rle(1, {10, 1, 0, 0, 10, 0, 0, 0}))).At(9, 1), kWhite);
  EXPECT_EQ(ReadBitmapFile(Write("ok.bmp", rle(2, {10, 0x10, 0, 0, 10, 0x11}))).At(1, 0), kWhite);
}

TEST_F(BitmapFileTest, AFileThatIsNotAPictureIsAnErrorNamingIt) {
  std::ofstream(PathOf("text.bmp")) << "this is no picture";
  for (const std::string& path : {PathOf("text.bmp"), PathOf("missing.bmp")}) {
    TCharsetDocument doc;
    doc.SetBit(4, 4, 1);
    doc.Multicolor = true;
    try {
      ImportBitmap(doc, path, false, false);
      ADD_FAILURE() << path;
    } catch (const EFileError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(doc.GetBit(4, 4), 1);
    EXPECT_TRUE(doc.Multicolor);
  }
  TCharsetDocument doc;
  EXPECT_THROW(ExportBitmap(doc, PathOf("no/such/folder.bmp")), EFileError);
}

}  // namespace

// --- PNG ---

namespace png {

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void Put32BE(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (24 - 8 * i)));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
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

}  // namespace png

TEST_F(BitmapFileTest, PngExportAndImport) {
  TCharsetDocument doc;
  doc.Multicolor = true;
  doc.SetViewMode(csvm2x1);
  doc.GlobalBackgroundColor = 6;
  doc.GlobalColor1 = 14;
  doc.FillColorRAM(7);
  for (int x = 0; x < 256; x += 3) doc.SetBit(x, x / 4, 1);
  const struct {
    const char* name;
    bool png;
  } cases[] = {{"set.png", true},      {"SET.Png", true}, {"set.bmp", false},
               {"set.png.bmp", false}, {"set", false},    {"png", false}};
  for (const auto& [name, png] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(PictureFormatForName(name) == TPictureFormat::PNG, png);
    ExportBitmap(doc, PathOf(name));
    const std::vector<uint8_t> file = ReadFileBytes(PathOf(name), 1 << 20);
    ASSERT_GE(file.size(), 8u);
    EXPECT_EQ(file[1], png ? 'P' : 'M');
    if (png) {
      EXPECT_EQ(file[24], 8);  // bits per channel
      EXPECT_EQ(file[25], 2);  // RGB, no palette, no alpha
    }
    QImage qt;
    ASSERT_TRUE(qt.load(QString::fromStdString(PathOf(name))));
    const TRgbImage image = ReadPictureFile(PathOf(name));
    EXPECT_EQ(image.Pixels, RenderDisplay(doc).Pixels);
    EXPECT_EQ(FromQImage(qt).Pixels, image.Pixels);
  }
  EXPECT_EQ(ReadPngFile(PathOf("set.png")).Pixels, RenderDisplay(doc).Pixels);
  // The BMP reader alone does not take a PNG file.
  EXPECT_NE(ReadError(PathOf("set.png")).find("it is not a BMP picture"), std::string::npos);
}

TEST_F(BitmapFileTest, LargePngPicturesImportCutWithoutDecodingTheWholePicture) {
  auto pixel = [](int x, int y) -> uint8_t {
    if ((x == 0 && y == 0) || (x == 255 && y == 63)) return 255;
    return (x == 256 || y == 64) ? 128 : 0;  // beyond the cut
  };
  struct {
    uint32_t width, height, storedRows;
  } cases[] = {{16384, 16384, 66}, {300, 16384, 70}, {16384, 64, 64}, {257, 65, 65}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const std::string path =
        Write("large.png", png::GrayPng(c.width, c.height, c.storedRows, pixel));
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    const TRgbImage image = ReadPictureFile(path);
    ::getrusage(RUSAGE_SELF, &after);
    // Decoded whole, 16384 x 16384 takes 256 MiB; 64 rows of it take 1 MiB.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "KiB more in use";
    ASSERT_EQ(image.Width, 256);
    ASSERT_EQ(image.Height, 64);
    EXPECT_EQ(image.At(0, 0), kWhite);
    EXPECT_EQ(image.At(1, 0), kBlack);
    EXPECT_EQ(image.At(255, 63), kWhite);
    EXPECT_EQ(image.At(0, 63), kBlack);
  }
}

TEST_F(BitmapFileTest, BadOrTooLargePngPicturesAreRefused) {
  const std::vector<uint8_t> good =
      png::GrayPng(40, 30, 30, [](int x, int y) { return uint8_t(Noise(x, y)); });
  ASSERT_EQ(ReadPngFile(Write("good.png", good)).Width, 40);
  auto cut = [&](size_t size) {
    return std::vector<uint8_t>(good.begin(), good.begin() + long(size));
  };
  std::vector<uint8_t> badCrc = good;
  badCrc[20] ^= 1;  // the height, its checksum unchanged
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"cut in the signature", cut(5), "it is no PNG picture"},
      {"cut in the header", cut(20), "ends early"},
      {"cut in the rows", cut(good.size() / 2), "damaged or ends early"},
      {"header checksum wrong", badCrc, "header is damaged"},
      {"20000 x 20000", png::GrayPng(20000, 20000, 0, [](int, int) { return 0; }),
       "is 20000 x 20000 pixels; pictures up to 16384 x 16384 pixels can be imported"},
      {"16385 x 1", png::GrayPng(16385, 1, 0, [](int, int) { return 0; }), "is 16385 x 1 pixels; "},
      {"1 x 16385", png::GrayPng(1, 16385, 0, [](int, int) { return 0; }), "is 1 x 16385 pixels; "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("bad.png", c.bytes);
    for (const bool byContent : {false, true}) {
      TCharsetDocument doc;
      doc.SetBit(4, 4, 1);
      try {
        if (byContent)
          ImportBitmap(doc, path, true, false);
        else
          ReadPngFile(path);
        ADD_FAILURE() << "read";
      } catch (const EFileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
        // Without the signature the file is taken for a BMP file.
        const bool bmp = byContent && c.bytes.size() < 8;
        EXPECT_NE(message.find(bmp ? "not a BMP picture" : c.message), std::string::npos)
            << message;
      }
      EXPECT_EQ(doc.GetBit(4, 4), 1);
      EXPECT_FALSE(doc.Multicolor);
    }
  }
}

// A real multicolor game set with its own colors, exported as BMP and PNG, in hi-res and in
// multicolor, and imported into a new document given the same slot colors.
TEST_F(BitmapFileTest, ARealSetExportedAsAPictureImportsBackExactly) {
  const std::filesystem::path dir = GLYPHORIX_FIXTURES_DIR;
  const std::filesystem::path chars = dir / "gyrorun_gamechars.bin";
  const std::filesystem::path attribs = dir / "gyrorun_gameattribs.bin";
  if (!std::filesystem::exists(chars) || !std::filesystem::exists(attribs))
    GTEST_SKIP() << "the fixtures " << chars << " and " << attribs << " are not there";
  const std::vector<uint8_t> charBytes = ReadAll(chars.string());
  const std::vector<uint8_t> colorBytes = ReadAll(attribs.string());
  ASSERT_EQ(charBytes.size(), 2048u);
  ASSERT_EQ(colorBytes.size(), 256u);

  for (const bool multicolor : {false, true})
    for (const char* name : {"set.bmp", "set.png"}) {
      SCOPED_TRACE(testing::Message() << (multicolor ? "multicolor " : "hi-res ") << name);
      TCharsetDocument set;
      UnpackPlane(charBytes.data(), set.PixelPlane);
      set.Multicolor = multicolor;
      set.GlobalBackgroundColor = 0;
      set.GlobalColor1 = 10;
      set.GlobalColor2 = 7;
      for (int col = 0; col < kCellColumns; ++col)
        for (int row = 0; row < kCellRows; ++row)
          set.ColorRAM[CellIndex(col, row)] =
              colorBytes[size_t(CharacterAtCell(csvm1x1, col, row))];
      ExportBitmap(set, PathOf(name));

      TCharsetDocument doc;
      doc.FillColorRAM(1);
      doc.GlobalBackgroundColor = 0;
      doc.GlobalColor1 = 10;
      doc.GlobalColor2 = 7;
      ImportBitmap(doc, PathOf(name), multicolor, false);
      EXPECT_EQ(doc.Multicolor, multicolor);
      EXPECT_EQ(doc.GlobalBackgroundColor, 0);
      EXPECT_EQ(doc.GlobalColor1, 10);
      EXPECT_EQ(doc.GlobalColor2, 7);
      EXPECT_EQ(RenderDisplay(doc).Pixels, RenderDisplay(set).Pixels);

      // Where a cell's own color is also a shared color, the picture cannot tell a pixel of that
      // color RAM from one of that slot: such a cell comes back showing the same, in the slot.
      // Every other cell comes back bit for bit, and with its color RAM where that shows.
      int told = 0, alike = 0;
      for (int cell = 0; cell < kCellCount; ++cell) {
        const int col = cell / kCellRows, row = cell % kCellRows;
        const uint8_t own = set.ColorRAM[size_t(cell)] & 15;
        bool shows = false, samePixels = true;
        for (int y = 8 * row; y < 8 * row + 8; ++y)
          for (int x = 8 * col; x < 8 * col + 8; ++x) {
            const int v = multicolor ? 2 * set.GetBit(x & ~1, y) + set.GetBit(x | 1, y)
                                     : 3 * set.GetBit(x, y);
            shows |= v == 3;
            samePixels &= doc.GetBit(x, y) == set.GetBit(x, y);
          }
        const bool shared = own == 0 || (multicolor && (own == 10 || own == 7));
        if (shows && shared) {
          ++alike;
          continue;
        }
        ++told;
        EXPECT_TRUE(samePixels) << "cell " << cell;
        if (shows) {
          EXPECT_EQ(doc.ColorRAM[size_t(cell)], own) << "cell " << cell;
        }
      }
      // 14 characters of this set use color RAM 10 or 7 in multicolor.
      EXPECT_EQ(alike, multicolor ? 14 : 0);
      EXPECT_EQ(told + alike, kCellCount);
    }
}
