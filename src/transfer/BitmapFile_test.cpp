/*
 * Each test puts a picture file into the test's own folder, reads or imports it back, and compares
 * pixels, error text or document state. Exports are checked by reading the written file again, so
 * encoder and reader are tested together as well as against fixed header bytes. Oversized and
 * damaged files are built from chosen headers and data streams, and a failed import must name the
 * file and leave marks made in the document beforehand. Two tests also measure the process's peak
 * memory around a read, to show that the cost follows the 256 x 64 corner and not the picture. The
 * last test takes a character set out through both formats and back, cell by cell.
 */
#include "transfer/BitmapFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "testing/FileTest.h"
#include "transfer/BitmapImport.h"
#include "transfer/PictureTestFiles_test.h"

namespace {

using namespace picture_test;
using BitmapFileTest = TPictureFileTest;

TEST_F(BitmapFileTest, ExportIsA24BitPictureOfTheDisplay) {
  TCharsetDocument doc;
  ExportBitmap(doc, PathOf("empty.bmp"));
  const std::vector<uint8_t> file = ReadFileBytes(PathOf("empty.bmp"), 1 << 20);
  // Stops the test here if the file is shorter than the 54 header bytes, because the checks below
  // index into them.
  ASSERT_GE(file.size(), 54u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(file[28], 24);  // bits per pixel
  EXPECT_EQ(file[30], 0);   // no compression
  TRgbImage image = ReadBitmapFile(PathOf("empty.bmp"));
  ASSERT_EQ(image.Width, 256);
  ASSERT_EQ(image.Height, 64);
  // A new document displays as black everywhere, so every channel byte is zero.
  EXPECT_TRUE(std::all_of(image.Pixels.begin(), image.Pixels.end(), [](uint8_t v) { return !v; }));

  // Hi-res: one picture pixel per display pixel, in the view mode's arrangement.
  doc.SetViewMode(csvm2x1);
  // Background and color RAM get different colors, so the set pixel at x 9 and its clear
  // neighbours at 8 and 10 can be told apart, and a shift by one pixel would show.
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
  // The first index of LineColors is the color slot and the second the pixel row: slot 0 gets 2 on
  // row 0 and 5 on row 1. Bit 9 is still set from the hi-res part and bit 8 is clear, so that pair
  // reads %01 and takes slot 1 of row 0.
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

// Covers both row orders (a negative height stores the top row first) and pictures that exceed the
// corner in one direction or in both.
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
    // White and red mark the first and the last pixel of the corner that is kept. Rows taken in
    // the wrong order, or a cut that is off by one, would put another color at one of these two
    // places.
    Poke(path, c.width, c.height, 0, 0, kWhite);
    Poke(path, c.width, c.height, 255, 63, kRed);
    Poke(path, c.width, c.height, 256, 0, kGreen);  // beyond the cut
    Poke(path, c.width, c.height, 0, 64, kGreen);

    // ru_maxrss is the peak resident size of the process, in KiB on Linux, so the difference is
    // how far this one read raised the peak.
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

    // The same file through the whole import, hi-res and without dithering: the white pixel must
    // become a set pixel and its black neighbour a clear one.
    TCharsetDocument doc;
    ImportBitmap(doc, path, false, false);
    EXPECT_EQ(doc.PixelPlane[PlaneIndex(0, 0)], 1);
    EXPECT_EQ(doc.PixelPlane[PlaneIndex(1, 0)], 0);
  }

  // Run-length coded: small on disk, 256 MiB of pixels once unpacked.
  const int side = 16384;
  // Compression 1 is RLE8, where a pair of bytes is a count and a palette index. Index 1 is white,
  // so only the top row's first pixel differs from the black rest.
  TBmpFile rle{
      .Width = side, .Height = side, .Bpp = 8, .Compression = 1, .Palette = {0x000000, 0xFFFFFF}};
  for (int row = 0; row < side; ++row) {  // bottom row first
    int left = side;
    if (row == side - 1) {  // the picture's top row starts with one white pixel
      rle.Data.insert(rle.Data.end(), {1, 1});
      --left;
    }
    // A count byte holds at most 255, so a full row of 16384 takes 64 runs of 255 and one of 64.
    // With the end-of-row mark that is 132 bytes, about 2 MiB for the whole file.
    for (; left > 0; left -= std::min(left, 255))
      rle.Data.insert(rle.Data.end(), {uint8_t(std::min(left, 255)), 0});
    rle.Data.insert(rle.Data.end(), {0, 0});
  }
  // The pair 0, 1 ends the picture, as 0, 0 above ends a row.
  rle.Data.insert(rle.Data.end(), {0, 1});
  const TRgbImage image = ReadBitmapFile(Write("rle.bmp", rle.Bytes()));
  ASSERT_EQ(image.Width, 256);
  ASSERT_EQ(image.Height, 64);
  EXPECT_EQ(image.At(0, 0), kWhite);
  EXPECT_EQ(image.At(1, 0), kBlack);
}

// The limit is 16384 on either side, so 16385 is the smallest size refused. A top-down picture is
// reported by its number of rows, without the minus sign.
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
TEST_F(BitmapFileTest, CutOrInconsistentPicturesAreRefused) {
  // A row of 40 pixels takes 120 bytes and needs no padding, so the 30 rows fill 3600 bytes
  // exactly. One more row or one more column (124 bytes a row after padding) therefore asks for
  // 3720 bytes, more than the file has.
  const TBmpFile good{.Width = 40, .Height = 30, .Data = StoredRows(40, 30, 24, Noise)};
  const std::vector<uint8_t> file = good.Bytes();
  auto cut = [&](size_t size) { return std::vector<uint8_t>(file.begin(), file.begin() + size); };
  // Changes a copy, so each case differs from the good picture only in the fields it names.
  auto with = [&](auto change) {
    TBmpFile bmp = good;
    change(bmp);
    return bmp.Bytes();
  };
  // Run-length coded 10 x 2 pictures from a stream.
  auto rle = [](uint32_t compression, std::vector<uint8_t> data) {
    // Compression 1 goes with 8 bits per pixel and 2 with 4 bits, so the header is consistent and
    // only the stream decides the outcome.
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
  // The damaged streams overstep a row of 10 pixels or the 2 rows by a little: a run of 11, runs
  // of 6 and 5, a literal stretch of 7 after 4 pixels, or a jump of 6 to the right from column 5,
  // which lands on 11. The jump past the picture goes up 3 rows.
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
         // At 8 bits a width of 120 keeps the row at 120 bytes, so the pixel data still fits. Only
         // two palette entries are given, while the header claims 256, which would take 1024
         // bytes.
         b.ColorsUsed = 256;
       }),
       kContradicts},
      {"300 colors of 8 bits", with([](TBmpFile& b) {
         b.Bpp = 8;
         b.Width = 120;
         // An 8-bit index reaches 256 colors at most, so 300 entries cannot belong to this depth.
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
         // This is the low byte of the size field. The stream is whole at 8 bytes, but the header
         // now claims 200, more than the file holds.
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
    // These two marks are what a failed import must leave alone. The import asks for hi-res, so
    // clearing the flag before the file has been read would show as well.
    doc.SetBit(4, 4, 1);
    doc.Multicolor = true;
    try {
      ImportBitmap(doc, path, false, false);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test too.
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
  // The bottom row is stored first, so the white run is y 1. The stream stops after the second
  // row's end mark without an end-of-picture mark, and that is accepted because every pixel has
  // been given.
  EXPECT_EQ(ReadBitmapFile(Write("ok.bmp", rle(1, {10, 1, 0, 0, 10, 0, 0, 0}))).At(9, 1), kWhite);
  // In RLE4 one byte holds two pixels that alternate through the run: 0x10 makes the bottom row
  // white, black, white and so on, and 0x11 makes the top row all white. Here even the last row's
  // end mark is missing.
  EXPECT_EQ(ReadBitmapFile(Write("ok.bmp", rle(2, {10, 0x10, 0, 0, 10, 0x11}))).At(1, 0), kWhite);
}

TEST_F(BitmapFileTest, AFileThatIsNotAPictureIsAnErrorNamingIt) {
  // The temporary stream is destroyed at the end of the statement, so the text is on disk before
  // it is read.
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
  // Export does not create missing folders; it throws the same error type as a failed read.
  EXPECT_THROW(ExportBitmap(doc, PathOf("no/such/folder.bmp")), EFileError);
}

TEST_F(BitmapFileTest, LargePngPicturesImportCutWithoutDecodingTheWholePicture) {
  auto pixel = [](int x, int y) -> uint8_t {
    if ((x == 0 && y == 0) || (x == 255 && y == 63)) return 255;
    return (x == 256 || y == 64) ? 128 : 0;  // beyond the cut
  };
  // The third number is the count of rows handed to GrayPng to store. It is at least the 64 that
  // the corner needs, and where it is below the height the read must succeed without the remaining
  // rows.
  struct {
    uint32_t width, height, storedRows;
  } cases[] = {{16384, 16384, 66}, {300, 16384, 70}, {16384, 64, 64}, {257, 65, 65}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const std::string path =
        Write("large.png", png::GrayPng(c.width, c.height, c.storedRows, pixel));
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    // The general reader is used here, so choosing PNG by the file's signature is tested along
    // with the cut.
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
  // Proves that the undamaged file is readable, so the refusals below come from the damage alone.
  ASSERT_EQ(ReadPngFile(Write("good.png", good)).Width, 40);
  auto cut = [&](size_t size) {
    return std::vector<uint8_t>(good.begin(), good.begin() + long(size));
  };
  std::vector<uint8_t> badCrc = good;
  // The height is stored high byte first at bytes 20 to 23, so this turns 30 into 16777246. That
  // is also over the size limit, yet the expected message is about the damaged header: the
  // checksum has to be tested before the size is.
  badCrc[20] ^= 1;  // the height, its checksum unchanged
  // The three oversized pictures are made with 0 rows, so they must be refused from the header,
  // before any row is needed.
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
    // Each file is read twice: directly as PNG, and through the import, which chooses the reader
    // by content.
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
        // Only the 5-byte file is shorter than the 8-byte signature and goes to the BMP reader.
        // The one cut to 20 bytes still has its signature and gets the PNG message both ways.
        EXPECT_NE(message.find(bmp ? "not a BMP picture" : c.message), std::string::npos)
            << message;
      }
      EXPECT_EQ(doc.GetBit(4, 4), 1);
      // The import asked for multicolor, so a set flag would mean that the document was changed
      // before the read had succeeded.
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
  // 256 characters of 8 bytes, and one color for each character.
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
      // The colors are stored by character number but color RAM is indexed by display cell, so
      // each cell looks up the character that csvm1x1 puts there.
      for (int col = 0; col < kCellColumns; ++col)
        for (int row = 0; row < kCellRows; ++row)
          set.ColorRAM[CellIndex(col, row)] =
              colorBytes[size_t(CharacterAtCell(csvm1x1, col, row))];
      ExportBitmap(set, PathOf(name));

      TCharsetDocument doc;
      doc.FillColorRAM(1);
      // The slot colors must match the exported set's. The checks after the import show that it
      // keeps them and does not choose its own.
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
        // Cells are counted down the columns: with 8 rows, cell 10 is column 1, row 2.
        const int col = cell / kCellRows, row = cell % kCellRows;
        const uint8_t own = set.ColorRAM[size_t(cell)] & 15;
        bool shows = false, samePixels = true;
        for (int y = 8 * row; y < 8 * row + 8; ++y)
          for (int x = 8 * col; x < 8 * col + 8; ++x) {
            // In both modes 3 means that the pixel shows the cell's own color. In multicolor the
            // even x gives the high bit and the odd x the low one, so x 12 and x 13 both read
            // pixels 12 and 13; in hi-res a set pixel simply counts as 3.
            const int v = multicolor ? 2 * set.GetBit(x & ~1, y) + set.GetBit(x | 1, y)
                                     : 3 * set.GetBit(x, y);
            shows |= v == 3;
            samePixels &= doc.GetBit(x, y) == set.GetBit(x, y);
          }
        // Compares with the slot values given above: 0 is the background in both modes, while 10
        // and 7 are on show as shared colors only in multicolor.
        const bool shared = own == 0 || (multicolor && (own == 10 || own == 7));
        if (shows && shared) {
          // These cells are only counted; that they look the same is already covered by the
          // comparison of the two rendered displays.
          ++alike;
          continue;
        }
        ++told;
        EXPECT_TRUE(samePixels) << "cell " << cell;
        // A color that no pixel shows is not in the picture, so the import cannot restore it and
        // it is not compared.
        if (shows) {
          EXPECT_EQ(doc.ColorRAM[size_t(cell)], own) << "cell " << cell;
        }
      }
      // 14 characters of this set use color RAM 10 or 7 in multicolor.
      EXPECT_EQ(alike, multicolor ? 14 : 0);
      EXPECT_EQ(told + alike, kCellCount);
    }
}

}  // namespace
