// glyphorix-cli says on standard error what of its input it left out or filled in, and still
// succeeds.
#include <gtest/gtest.h>

#include "cli/CliTestSupport_test.h"
#include "document/FileIO.h"
#include "transfer/BitmapFile.h"

namespace {

// The helpers write an input file and return its full path, so a row of the table below can create
// its file in place and use the same string as the name expected in the note.
class CliNotesTest : public TCliTest {
 protected:
  std::string Make(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteAll(PathOf(name), bytes);
    return PathOf(name);
  }
  // A CharPad project of format version 5: multicolor, no tiles, an empty map.
  std::string MakeProject(const std::string& name, int characters) {
    // The last two header bytes pushed below hold the number of characters minus one, low byte
    // first: 300 is stored as 299, bytes 0x2B and 0x01.
    std::vector<uint8_t> bytes = {'C', 'T', 'M', 5, 0, 1, 2, 3, 2, 4};
    bytes.push_back(uint8_t((characters - 1) & 0xFF));
    bytes.push_back(uint8_t((characters - 1) >> 8));
    // Fills the header up to 20 bytes with zeros. After it come nine bytes for each character, so
    // 300 characters add 2700.
    bytes.resize(20, 0);
    bytes.resize(bytes.size() + size_t(characters) * 9, 0x55);
    return Make(name, bytes);
  }
  // Just the dimensions matter to the notes, so the pixels stay as TRgbImage makes them.
  std::string MakePicture(const std::string& name, int width, int height, TPictureFormat format) {
    return Make(name, EncodePictureFile(TRgbImage(width, height), format, name));
  }
};

TEST_F(CliNotesTest, WhatIsLeftOutOrFilledInIsSaidOnStandardError) {
  // A .prg loses two bytes to its load address before anything is counted: one.prg has too few
  // even for that and yields 0 bytes, while 2052 bytes leave 2050, two more than a set. The sizes
  // 2048, 256 characters and 256 x 64 are the exact fits that must stay silent.
  const struct {
    std::string in;
    std::string note;  // after "glyphorix-cli: IN: "; empty: nothing is said
  } cases[] = {
      {Make("full.bin", std::vector<uint8_t>(2048, 1)), ""},
      {Make("short.bin", std::vector<uint8_t>(1536, 1)),
       "only 1536 of 2048 bytes; the rest is empty"},
      {Make("empty.bin", {}), "only 0 of 2048 bytes; the rest is empty"},
      {Make("one.bin", {7}), "only 1 of 2048 bytes; the rest is empty"},
      {Make("one.prg", {7}), "only 0 of 2048 bytes; the rest is empty"},
      {Make("long.bin", std::vector<uint8_t>(3000, 1)),
       "3000 bytes of data, only the first 2048 read; the other 952 are left out"},
      {Make("long.prg", std::vector<uint8_t>(2052, 1)),
       "2050 bytes of data, only the first 2048 read; the other 2 are left out"},
      {MakeProject("big.ctm", 300),
       "300 characters, only the first 256 imported; the other 44 are left out"},
      {MakeProject("small.ctm", 254), "only 254 of 256 characters; the rest is empty"},
      {MakeProject("all.ctm", 256), ""},
      {MakePicture("exact.png", 256, 64, TPictureFormat::PNG), ""},
      {MakePicture("scaled.png", 512, 128, TPictureFormat::PNG),
       "the picture is 512 x 128 pixels, not 256 x 64; only its top-left 256 x 64 pixels are read"},
      {MakePicture("small.bmp", 100, 20, TPictureFormat::BMP),
       "the picture is 100 x 20 pixels, not 256 x 64; the rest of the set is empty"},
      {MakePicture("wide.bmp", 512, 20, TPictureFormat::BMP),
       "the picture is 512 x 20 pixels, not 256 x 64; only its top-left 256 x 20 pixels are read "
       "and the rest of the set is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // The whole of standard error is compared, so a second line or a missing line end fails as
    // well.
    const std::string expected =
        c.note.empty() ? "" : "glyphorix-cli: " + c.in + ": " + c.note + "\n";
    ASSERT_EQ(Run({"convert", c.in, PathOf("out.gcs")}), kExitOk) << Err;
    EXPECT_EQ(Err, expected);
    // Written to standard output, the data stay apart from the note.
    ASSERT_EQ(Run({"convert", c.in, "-", "--to", "raw"}), kExitOk) << Err;
    EXPECT_EQ(Out.size(), 2048u);
    EXPECT_EQ(Err, expected);
    // info reads the input by the same rules and has to give the same note, though it writes no
    // file.
    ASSERT_EQ(Run({"info", c.in}), kExitOk) << Err;
    EXPECT_EQ(Err, expected);
  }
}

}  // namespace
