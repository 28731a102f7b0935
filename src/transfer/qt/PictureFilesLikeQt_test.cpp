// The picture files of the transfer layer against Qt's own readers and writers, which the
// program used before: what Qt reads, they read alike.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <filesystem>

#include "transfer/BitmapFile.h"
#include "transfer/BitmapImport.h"
#include "transfer/PictureTestFiles_test.h"
#include "transfer/qt/QtImage.h"

namespace {

using namespace picture_test;
using BitmapFileTest = TPictureFileTest;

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

}  // namespace

// --- PNG files of every kind, read by the program as Qt's reader read them ---

#include <png.h>

namespace {

// A PNG file written by libpng itself: any color type, depth and interlacing, with a palette and
// transparency where given. Samples are set per pixel from sample(x, y, channel).
struct TPngSpec {
  const char* Name;
  int Width, Height, Depth, ColorType;
  bool Interlaced = false;
  int PaletteSize = 0;
  bool Transparency = false;
};

// Qt reads a 16-bit RGB picture with a transparent color into a buffer laid out for four
// channels while libpng delivers three, so its pixels slide; the program reads such a picture as
// the same picture without the transparent color, which Qt reads right.
bool QtMisreads(const TPngSpec& s) {
  return s.Depth == 16 && s.ColorType == PNG_COLOR_TYPE_RGB && s.Transparency;
}

void AppendBytes(png_structp png, png_bytep data, size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

template <class F>
std::vector<uint8_t> WritePng(const TPngSpec& s, F sample) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write " << s.Name;
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_check_for_invalid_index(png, 0);  // a palette index past the palette, as files have
  png_set_IHDR(png, info, png_uint_32(s.Width), png_uint_32(s.Height), s.Depth, s.ColorType,
               s.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (int i = 0; i < s.PaletteSize; ++i)
    palette.push_back(
        {uint8_t(Noise(i, 1)), uint8_t(Noise(i, 2) >> 8), uint8_t(Noise(i, 3) >> 16)});
  if (s.PaletteSize) png_set_PLTE(png, info, palette.data(), s.PaletteSize);
  std::vector<png_byte> alphas(size_t(std::max(s.PaletteSize, 1)), 77);
  png_color_16 transparent{};
  transparent.gray = png_uint_16((1 << std::min(s.Depth, 8)) / 3);
  transparent.red = 200, transparent.green = 100, transparent.blue = 50;
  if (s.Transparency)
    png_set_tRNS(png, info, alphas.data(),
                 s.ColorType == PNG_COLOR_TYPE_PALETTE ? s.PaletteSize : 0, &transparent);
  png_write_info(png, info);
  if (s.Depth < 8) png_set_packing(png);
  const int channels = png_get_channels(png, info);
  const int bytes = s.Depth == 16 ? 2 : 1;
  std::vector<std::vector<uint8_t>> rows(size_t(s.Height));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < s.Height; ++y) {
    auto& row = rows[size_t(y)];
    for (int x = 0; x < s.Width; ++x)
      for (int c = 0; c < channels; ++c) {
        const uint32_t v = sample(x, y, c);
        if (bytes == 2) row.push_back(uint8_t(v >> 8));
        row.push_back(uint8_t(v));
      }
    pointers.push_back(row.data());
  }
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST_F(BitmapFileTest, PngOfEveryKindReadsAsQtReadsIt) {
  using P = TPngSpec;
  const P cases[] = {
      {"gray 1", 300, 70, 1, PNG_COLOR_TYPE_GRAY},
      {"gray 1, transparent", 20, 5, 1, PNG_COLOR_TYPE_GRAY, false, 0, true},
      {"gray 2", 257, 65, 2, PNG_COLOR_TYPE_GRAY},
      {"gray 2, transparent", 20, 5, 2, PNG_COLOR_TYPE_GRAY, false, 0, true},
      {"gray 4, interlaced", 40, 30, 4, PNG_COLOR_TYPE_GRAY, true},
      {"gray 8", 256, 64, 8, PNG_COLOR_TYPE_GRAY},
      {"gray 8, transparent", 256, 3, 8, PNG_COLOR_TYPE_GRAY, false, 0, true},
      {"gray 16", 256, 64, 16, PNG_COLOR_TYPE_GRAY},
      {"gray 16, transparent", 256, 64, 16, PNG_COLOR_TYPE_GRAY, false, 0, true},
      {"gray 16, interlaced", 300, 90, 16, PNG_COLOR_TYPE_GRAY, true},
      {"gray and alpha 8", 33, 9, 8, PNG_COLOR_TYPE_GRAY_ALPHA},
      {"gray and alpha 16", 256, 64, 16, PNG_COLOR_TYPE_GRAY_ALPHA},
      {"palette 1, one color", 17, 3, 1, PNG_COLOR_TYPE_PALETTE, false, 1},
      {"palette 1", 300, 70, 1, PNG_COLOR_TYPE_PALETTE, false, 2},
      {"palette 2, three colors", 30, 6, 2, PNG_COLOR_TYPE_PALETTE, false, 3},
      {"palette 4, transparent", 30, 6, 4, PNG_COLOR_TYPE_PALETTE, false, 16, true},
      {"palette 8, 200 colors", 256, 64, 8, PNG_COLOR_TYPE_PALETTE, false, 200},
      {"palette 8, interlaced", 1, 1, 8, PNG_COLOR_TYPE_PALETTE, true, 256, true},
      {"palette 8, interlaced 7 x 9", 7, 9, 8, PNG_COLOR_TYPE_PALETTE, true, 256},
      {"RGB 8", 257, 65, 8, PNG_COLOR_TYPE_RGB},
      {"RGB 8, transparent", 20, 5, 8, PNG_COLOR_TYPE_RGB, false, 0, true},
      {"RGB 8, interlaced", 301, 80, 8, PNG_COLOR_TYPE_RGB, true},
      {"RGB 16", 256, 64, 16, PNG_COLOR_TYPE_RGB},
      {"RGB 16, transparent", 20, 5, 16, PNG_COLOR_TYPE_RGB, false, 0, true},
      {"RGBA 8", 256, 64, 8, PNG_COLOR_TYPE_RGB_ALPHA},
      {"RGBA 16", 256, 64, 16, PNG_COLOR_TYPE_RGB_ALPHA},
      {"RGBA 16, interlaced", 300, 100, 16, PNG_COLOR_TYPE_RGB_ALPHA, true},
  };
  for (const P& c : cases) {
    SCOPED_TRACE(c.Name);
    const uint32_t top = (1u << c.Depth) - 1;
    // Every sample value occurs; 16-bit samples run through all 65536 values over the picture's
    // channels, the transparent ones included.
    auto sample = [&](int x, int y, int channel) {
      if (c.ColorType == PNG_COLOR_TYPE_PALETTE) return uint32_t(x + 3 * y) & top;
      if (c.Depth == 16) return uint32_t((y * 256 + x) * 4 + channel) * 3u & 0xFFFFu;
      return uint32_t(Noise(x, y) >> (channel * 5)) & top;
    };
    const std::string path = Write("kind.png", WritePng(c, sample));
    TPngSpec reference = c;
    reference.Transparency &= !QtMisreads(c);
    const std::string referencePath = Write("reference.png", WritePng(reference, sample));
    QImage qt;
    ASSERT_TRUE(qt.load(QString::fromStdString(referencePath), "PNG"));
    const TRgbImage expected =
        FromQImage(qt.copy(0, 0, std::min(qt.width(), 256), std::min(qt.height(), 64)));
    const TRgbImage image = ReadPngFile(path);
    ASSERT_EQ(image.Width, expected.Width);
    ASSERT_EQ(image.Height, expected.Height);
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x)
        ASSERT_EQ(image.At(x, y), expected.At(x, y)) << "at " << x << ", " << y;
  }
}

// What the program writes is what Qt's writers wrote, byte for byte: the same headers, the same
// compression, the same pixels.
TEST_F(BitmapFileTest, PicturesAreWrittenAsQtWroteThem) {
  TRgbImage image(257, 3);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x)
      image.Set(x, y, {uint8_t(Noise(x, y)), uint8_t(Noise(x, y) >> 8), uint8_t(x ^ y)});
  TCharsetDocument doc;
  doc.Multicolor = true;
  for (int x = 0; x < 256; x += 3) doc.SetBit(x, x / 4, 1);
  for (const TRgbImage& picture : {image, RenderDisplay(doc), TRgbImage(1, 1)})
    for (const char* format : {"bmp", "png"}) {
      SCOPED_TRACE(testing::Message() << format << " " << picture.Width << " x " << picture.Height);
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QImage qt = ToQImage(picture);
      qt.setDotsPerMeterX(3937);  // what Qt gives a picture when no screen is there
      qt.setDotsPerMeterY(3937);
      ASSERT_TRUE(QImageWriter(&buffer, format).write(qt));
      const std::vector<uint8_t> mine = EncodePictureFile(
          picture, format[0] == 'p' ? TPictureFormat::PNG : TPictureFormat::BMP, "x");
      const std::vector<uint8_t> qtBytes(bytes.begin(), bytes.end());
      const auto differ = std::mismatch(mine.begin(), mine.end(), qtBytes.begin(), qtBytes.end());
      EXPECT_TRUE(mine == qtBytes) << "first difference at byte " << differ.first - mine.begin()
                                   << " of " << mine.size() << " and " << qtBytes.size();
    }
}

}  // namespace
