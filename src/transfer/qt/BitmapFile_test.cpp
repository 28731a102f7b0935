#include "transfer/qt/BitmapFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "testing/FileTest.h"
#include "transfer/qt/QtImage.h"

namespace {

class BitmapFileTest : public TFileTest {
 protected:
};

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
