/*
 * Saves documents as native files, checks or alters the bytes, and loads them again. This pins the
 * byte layout, which settings a load replaces or leaves alone, and what happens to the document
 * and the disk when a load or save fails. Most cases go through SavedBytes, which reuses one file
 * name, so a later load of doc.gcs gets whichever document was saved last. Damaged input is made
 * by editing a good file's bytes in memory and writing them under another name.
 */
#include "document/CharsetFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "testing/FileTest.h"

namespace fs = std::filesystem;

namespace {

class CharsetFileTest : public TFileTest {
 protected:
  std::vector<uint8_t> SavedBytes(TCharsetDocument& doc) {
    const std::string path = PathOf("doc.gcs");
    doc.SaveToFile(path);
    return ReadAll(path);
  }
};

TEST_F(CharsetFileTest, EmptyDocumentSavesAs2516BytesWithTheHeader) {
  TCharsetDocument doc;
  const auto bytes = SavedBytes(doc);
  ASSERT_EQ(bytes.size(), 2516u);
  // The length byte 10, ten letters, then major version 0 and minor version 1: 1 + 10 + 2 = 13
  // bytes.
  const std::vector<uint8_t> header = {0x0A, 0x43, 0x36, 0x34, 0x43, 0x48, 0x41,
                                       0x52, 0x53, 0x45, 0x54, 0x00, 0x01};
  // std::equal with three iterators reads 13 bytes of the second range unchecked, so the size has
  // to be asserted first.
  EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
  // Body: flags 0, reserved 0, view mode 0, colors 0 1 2 3.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 13, bytes.begin() + 20),
            (std::vector<uint8_t>{0, 0, 0, 0, 1, 2, 3}));
}

TEST_F(CharsetFileTest, BytePositionsOfFlagsColorRAMLineColorsAndPixels) {
  TCharsetDocument doc;
  doc.Multicolor = true;
  doc.LineBasedColor = true;
  doc.SetViewMode(csvm2x2);
  doc.ColorRAM[CellIndex(1, 0)] = 0xAB;
  doc.ColorRAM[CellIndex(0, 1)] = 0xCD;  // color bytes are kept whole
  doc.LineColors[1][5] = 7;
  doc.PixelPlane[PlaneIndex(0, 0)] = 1;   // character 0 leftmost top pixel
  doc.PixelPlane[PlaneIndex(15, 1)] = 1;  // character 1, pixel (7,1)
  const auto bytes = SavedBytes(doc);
  const uint8_t* body = bytes.data() + 13;
  // Multicolor is bit 0 and LineBasedColor bit 1: 1 + 2 = 3.
  EXPECT_EQ(body[0], 3);
  EXPECT_EQ(body[2], 3);
  // Color RAM follows the 7 leading bytes and 3 * 64 line colors, so it starts at 199. Rows are 32
  // cells long: cell (1, 0) is at 199 + 1 and cell (0, 1) at 199 + 32 = 231.
  EXPECT_EQ(body[200], 0xAB);
  EXPECT_EQ(body[231], 0xCD);
  EXPECT_EQ(body[7 + 64 + 5], 7);
  // Pixels start after the 256 color bytes, at 199 + 256 = 455, with 8 bytes to a character.
  EXPECT_EQ(body[455], 1);  // bit 0 is the leftmost pixel in this file
  // Skips the 8 bytes of character 0 and one row of character 1; x = 7 is bit 7, hence 128.
  EXPECT_EQ(body[455 + 8 + 1], 128);
}

TEST_F(CharsetFileTest, SaveLoadSaveIsByteIdenticalAndLoadClearsModified) {
  TCharsetDocument doc;
  // 7 shares no factor with the 8 pixels of a byte, so the set pixels fall on every bit position
  // in turn.
  for (int i = 0; i < kPlaneSize; i += 7) doc.PixelPlane[i] = 1;
  // The product wraps past 255, first at i = 86, where 258 becomes 2. As 3 is odd, the 256 cells
  // still get 256 different values, so two swapped cells would be noticed.
  for (int i = 0; i < kCellCount; ++i) doc.ColorRAM[i] = uint8_t(i * 3);
  for (int k = 0; k < 3; ++k)
    for (int dy = 0; dy < 64; ++dy) doc.LineColors[k][dy] = uint8_t(k * 64 + dy);
  doc.GlobalBackgroundColor = 11;
  doc.GlobalColor1 = 12;
  doc.GlobalColor2 = 13;
  doc.PaintColor = 14;
  doc.SetViewMode(csvm1x2);
  doc.Multicolor = true;
  const auto first = SavedBytes(doc);

  TCharsetDocument loaded;
  // The document starts out modified so that clearing the flag is a real change. The handler is
  // attached afterwards and so counts only what the load triggers, which must be a single notice.
  loaded.SetModified();
  int fired = 0;
  loaded.OnModifiedChanged = [&] { ++fired; };
  loaded.LoadFromFile(PathOf("doc.gcs"));
  EXPECT_FALSE(loaded.Modified());
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(loaded.PixelPlane, doc.PixelPlane);
  EXPECT_EQ(loaded.ColorRAM, doc.ColorRAM);
  EXPECT_EQ(loaded.LineColors, doc.LineColors);
  EXPECT_EQ(loaded.ViewMode(), csvm1x2);
  EXPECT_EQ(loaded.PaintColor, 14);
  EXPECT_TRUE(loaded.Multicolor);

  const std::string again = PathOf("again.gcs");
  loaded.SaveToFile(again);
  // Comparing the bytes also covers what the checks above leave out, such as the background and
  // the two global colors.
  EXPECT_EQ(ReadAll(again), first);
}

TEST_F(CharsetFileTest, LoadingKeepsTheSettingsTheFileHasNoPlaceFor) {
  TCharsetDocument saved;
  saved.Multicolor = true;
  saved.C64ColorRule = true;
  saved.GlobalColor2 = 9;
  saved.SetViewMode(csvm2x1);
  SavedBytes(saved);

  TCharsetDocument doc;
  // Each of these three differs from its default, so a load that reset them would be noticed.
  TCharsetSettings own;
  own.OverrideColor = true;
  own.Zoom = 5;
  own.Grid = true;
  doc.SetSettings(own);
  doc.LoadFromFile(PathOf("doc.gcs"));
  // The expected record takes everything from the saved document except the three values the file
  // does not store. Comparing whole records also catches a setting that was lost on the way.
  TCharsetSettings expected = saved.Settings();
  expected.OverrideColor = true;
  expected.Zoom = 5;
  expected.Grid = true;
  EXPECT_EQ(doc.Settings(), expected);
}

TEST_F(CharsetFileTest, C64ColorRuleIsFlagsBitTwoAndOtherBitsReadAsBefore) {
  TCharsetDocument doc;
  doc.Multicolor = true;
  const auto without = SavedBytes(doc);
  EXPECT_EQ(without[13], 1);  // a document without the rule saves as it always did
  doc.C64ColorRule = true;
  const auto with = SavedBytes(doc);
  // Multicolor is 1 and the color rule is 4, so the flags byte, the first after the 13-byte
  // header, becomes 5.
  EXPECT_EQ(with[13], 5);
  auto differing = 0;
  for (size_t i = 0; i < with.size(); ++i) differing += with[i] != without[i];
  // The rule may change the flags byte and nothing else in the file.
  EXPECT_EQ(differing, 1);

  TCharsetDocument loaded;
  loaded.LoadFromFile(PathOf("doc.gcs"));
  EXPECT_TRUE(loaded.C64ColorRule);
  EXPECT_TRUE(loaded.Multicolor);
  EXPECT_FALSE(loaded.LineBasedColor);

  // A file whose flags byte has bits this program does not know still loads its two old flags.
  auto bytes = with;
  // 0xFA is 1111 1010 in binary: bit 1 is set, bits 0 and 2 are clear, and bits 3 to 7 are the
  // unknown ones.
  bytes[13] = 0xFA;  // line based color, no multicolor, no rule
  const std::string odd = PathOf("odd.gcs");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(odd, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             std::streamsize(bytes.size()));
  // The document still has Multicolor and the rule on from the previous load, so this load has to
  // clear flags as well as set them.
  loaded.LoadFromFile(odd);
  EXPECT_FALSE(loaded.Multicolor);
  EXPECT_TRUE(loaded.LineBasedColor);
  EXPECT_FALSE(loaded.C64ColorRule);
}

// One way to spoil a good file: damage edits a copy of its bytes in place, and message is the
// exact text the refusal must carry.
struct BadFileCase {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> damage;
  const char* message;
};

TEST_F(CharsetFileTest, BadFilesAreRefusedWithTheirMessageAndChangeNothing) {
  TCharsetDocument source;
  const auto good = SavedBytes(source);
  // Bytes 11 and 12 hold the version. 1.0 has a lower minor number than 0.1 and must still count
  // as newer. The short cases sit on the limits: 12 is one byte less than the header, 2515 one
  // less than the whole file.
  const BadFileCase cases[] = {
      {"version 0.2", [](auto& b) { b[12] = 2; },
       "You need version 0.2 or greater to open this file"},
      {"version 1.0",
       [](auto& b) {
         b[11] = 1;
         b[12] = 0;
       },
       "You need version 1.0 or greater to open this file"},
      {"version 255.255",
       [](auto& b) {
         b[11] = 255;
         b[12] = 255;
       },
       "You need version 255.255 or greater to open this file"},
      {"length byte", [](auto& b) { b[0] = 11; }, "This is not a valid file"},
      {"header text", [](auto& b) { b[5] = 'h'; }, "This is not a valid file"},
      {"short header", [](auto& b) { b.resize(12); }, "This is not a valid file"},
      {"empty", [](auto& b) { b.clear(); }, "This is not a valid file"},
      {"short body", [](auto& b) { b.resize(2515); }, "This is not a valid file"},
  };
  for (const auto& c : cases) {
    auto bytes = good;
    c.damage(bytes);
    const std::string path = PathOf("bad.gcs");
    WriteAll(path, bytes);

    TCharsetDocument doc;
    // This state differs from both a new document and the file, so a load that wrote anything
    // before refusing would be caught below.
    doc.SetBit(1, 1, 1);
    doc.PaintColor = 9;
    doc.SetViewMode(csvm2x1);
    const TPixelPlane plane = doc.PixelPlane;
    try {
      doc.LoadFromFile(path);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const ECharsetFileException& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
    EXPECT_EQ(doc.PixelPlane, plane) << c.name;
    EXPECT_EQ(doc.PaintColor, 9) << c.name;
    EXPECT_EQ(doc.ViewMode(), csvm2x1) << c.name;
    EXPECT_TRUE(doc.Modified()) << c.name;
  }
}

TEST_F(CharsetFileTest, LenientFieldsOnLoad) {
  TCharsetDocument source;
  source.SetBit(0, 0, 1);
  auto bytes = SavedBytes(source);
  bytes[12] = 0;                         // version 0.0 loads
  bytes[13] |= 0xFC;                     // flag bits 2..7 ignored
  bytes[14] = 0x77;                      // reserved byte ignored
  // The low two bits of 6 are 2, the value of csvm2x1.
  bytes[15] = 6;                         // view mode 6 -> 2x1
  // These bytes do not begin with the parts' mark, so they are not read as parts.
  bytes.insert(bytes.end(), 100, 0xEE);  // trailing data ignored
  const std::string path = PathOf("lenient.gcs");
  WriteAll(path, bytes);
  TCharsetDocument doc;
  doc.LoadFromFile(path);
  EXPECT_EQ(doc.ViewMode(), csvm2x1);
  EXPECT_FALSE(doc.Multicolor);
  EXPECT_FALSE(doc.LineBasedColor);
  // The pixel shows that the body was really read and not skipped along with the odd fields.
  EXPECT_EQ(doc.PixelPlane[0], 1);
}

TEST_F(CharsetFileTest, MissingFileIsAPlatformErrorNamingTheFile) {
  TCharsetDocument doc;
  const std::string path = PathOf("missing.gcs");
  try {
    doc.LoadFromFile(path);
    FAIL() << "loaded a missing file";
  } catch (const ECharsetFileException&) {
    FAIL() << "a missing file is not a bad native file";
  } catch (const EFileError& e) {
    // The message must carry both the path and the system's own reason.
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos);
  }
}

TEST_F(CharsetFileTest, FailedSaveKeepsTheOldFileAndModified) {
  TCharsetDocument doc;
  const std::string path = PathOf("keep.gcs");
  doc.SetBit(9, 9, 1);
  doc.SaveToFile(path);
  const auto before = ReadAll(path);

  doc.SetBit(10, 10, 1);
  ASSERT_TRUE(doc.Modified());
  // The disk fills up after 100 bytes.
  size_t written = 0;
  // Replaces the system write: it accepts 100 bytes in total, then fails as a full disk does. The
  // count lives outside the lambda so that it runs on from call to call. Given 2516 bytes at once,
  // it writes 100 and returns 100, and the next call fails.
  auto failing = [&](int fd, const uint8_t* data, size_t n) -> long {
    if (written >= 100) {
      errno = ENOSPC;
      return -1;
    }
    const size_t chunk = std::min<size_t>(n, 100 - written);
    written += chunk;
    return ::write(fd, data, chunk);
  };
  EXPECT_THROW(doc.SaveToFile(path, failing), EFileError);
  // The old content has to survive whole, so a save cannot write straight over the target.
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_TRUE(doc.Modified());
  // No temporary left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);
}

TEST_F(CharsetFileTest, SaveIntoMissingFolderFailsWithTheFileName) {
  TCharsetDocument doc;
  doc.SetModified();
  const std::string path = PathOf("no/such/folder.gcs");
  try {
    doc.SaveToFile(path);
    FAIL();
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
  }
  EXPECT_TRUE(doc.Modified());
}

TEST(CharsetFileAccessors, OutOfRangeIndicesAreIgnored) {
  TC64CharsetFile file;
  // These indices are one past the end: slots run 0..2, columns 0..31 and pixel rows 0..63.
  file.SetLineColor(3, 0, 5);
  file.SetCellColor(32, 0, 5);
  file.SetPixel(0, 64, 1);
  file.SetPixel(4, 4, 3);  // keeps bit 0
  // Reading out of range gives 0, for negative indices too.
  EXPECT_EQ(file.LineColor(3, 0), 0);
  EXPECT_EQ(file.CellColor(-1, 0), 0);
  EXPECT_EQ(file.Pixel(256, 0), 0);
  EXPECT_EQ(file.Pixel(4, 4), 1);
}

}  // namespace

// Parts after the body: what a later version adds to a file must survive this one, and a file
// whose parts are damaged must be refused rather than opened with something missing.
TEST_F(CharsetFileTest, PartsOfALaterVersionAreKeptThroughLoadAndSave) {
  TCharsetDocument source;
  source.SetBit(3, 3, 1);
  auto bytes = SavedBytes(source);
  ASSERT_EQ(bytes.size(), 2516u);  // no parts, no mark
  // After the mark, ZZZ1 has length 3 and the bytes 7, 8, 9, while YYY2 has length 0. That adds 4
  // + 11 + 8 = 23 bytes.
  const std::vector<uint8_t> parts = {'G', 'X', 'P', '1', 'Z', 'Z', 'Z', '1', 3, 0, 0, 0, 7, 8, 9,
                                      'Y', 'Y', 'Y', '2', 0, 0,   0,   0};
  bytes.insert(bytes.end(), parts.begin(), parts.end());
  const std::string path = PathOf("later.gcs");
  WriteAll(path, bytes);
  TCharsetDocument doc;
  doc.LoadFromFile(path);
  ASSERT_EQ(doc.ForeignFileParts.size(), 2u);
  EXPECT_EQ(doc.ForeignFileParts[0], (TCharsetFilePart{"ZZZ1", {7, 8, 9}}));
  EXPECT_EQ(doc.ForeignFileParts[1], (TCharsetFilePart{"YYY2", {}}));
  // The parts must come back in file order, the empty one included.
  EXPECT_EQ(SavedBytes(doc), bytes);
}

TEST_F(CharsetFileTest, DamagedPartsAreRefused) {
  TCharsetDocument source;
  const auto plain = SavedBytes(source);
  // Each tail starts with the mark; without it the bytes would be ignored as trailing data. The
  // length 0xFFFFFFFF has to be compared with the bytes left, since adding it to a 32-bit offset
  // would wrap around.
  const struct {
    const char* name;
    std::vector<uint8_t> tail;
  } cases[] = {
      {"cut in a part's header", {'G', 'X', 'P', '1', 'Z', 'Z', 'Z', '1', 3, 0}},
      {"cut in a part's data", {'G', 'X', 'P', '1', 'Z', 'Z', 'Z', '1', 3, 0, 0, 0, 7}},
      {"length past the end", {'G', 'X', 'P', '1', 'Z', 'Z', 'Z', '1', 0xFF, 0xFF, 0xFF, 0xFF}},
      {"tag not text", {'G', 'X', 'P', '1', 'Z', 0, 'Z', '1', 0, 0, 0, 0}},
      {"tag twice",
       {'G', 'X', 'P', '1', 'Z', 'Z', 'Z', '1', 0, 0, 0, 0, 'Z', 'Z', 'Z', '1', 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = plain;
    bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
    const std::string path = PathOf("damaged.gcs");
    WriteAll(path, bytes);
    TCharsetDocument doc;
    doc.SetBit(1, 1, 1);
    EXPECT_THROW(doc.LoadFromFile(path), ECharsetFileException) << c.name;
    // The file's own pixels are all clear, so a load that had got as far as applying them would
    // have wiped this one.
    EXPECT_EQ(doc.GetBit(1, 1), 1) << c.name << ": a refused file changes nothing";
  }
}
