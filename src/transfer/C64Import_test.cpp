/*
 * Checks the import of character bytes from files: where each format starts reading, what short
 * files and extreme offsets give, which document state survives, and how errors are reported. Most
 * cases write a patterned file into the fixture's directory, import it and compare the packed
 * character set with the pattern. The last two tests use real font files and are skipped when
 * those are absent.
 */
#include "transfer/C64Import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "document/FileIO.h"
#include "testing/FileTest.h"

namespace fs = std::filesystem;

namespace {

class C64ImportTest : public TFileTest {
 protected:
  // A file whose byte i is (i * 7 + i / 256) & 255, so that every position is recognisable.
  std::string MakeFile(const std::string& name, size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = FileByte(i);
    const std::string path = (Dir / name).string();
    WriteFileAtomically(path, bytes);
    return path;
  }
  // Without the i / 256 term the pattern would repeat every 256 bytes; with it byte 0 is 0 and
  // byte 256 is 1, so a start that is off by a whole page shows up too.
  static uint8_t FileByte(size_t i) { return uint8_t(i * 7 + i / 256); }
};

TEST_F(C64ImportTest, EachFormatPassesOverItsHeaderThenTheOffset) {
  // Long enough that no case runs short: the furthest start is 1148 + 14336 = 15484, and 2048
  // bytes from there end at 17532.
  const std::string path = MakeFile("data.bin", 20000);
  const struct {
    int code;
    int64_t offset;
    size_t firstFileByte;
  } cases[] = {
      {c64ifPRG, 0, 2},
      {c64ifPRG, 5, 7},
      {c64ifP00, 0, 28},
      {c64ifP00, 100, 128},
      {c64ifC64, 0, 28},
      {c64ifCCS64, 0, 1148},
      {c64ifCCS64, 0x3800, 1148 + 14336},
      {c64ifRaw, 0, 0},
      {c64ifRaw, 3, 3},
      {c64ifRaw, -4, 0},
      {99, 0, 0},
  };
  for (const auto& c : cases) {
    TCharsetDocument doc;
    ImportC64File(doc, path, c.code, c.offset);
    const TCharsetBytes bytes = doc.PackCharset();
    bool same = true;
    for (size_t i = 0; i < bytes.size(); ++i) same &= bytes[i] == FileByte(c.firstFileByte + i);
    EXPECT_TRUE(same) << "code " << c.code << " offset " << c.offset;
  }
}

TEST_F(C64ImportTest, ShortFilesFillWithZeroAndOffsetsBeyondTheEndGiveAnEmptySet) {
  const std::string path = MakeFile("short.prg", 2 + 100);
  TCharsetDocument doc;
  ImportC64File(doc, path, c64ifPRG, 0);
  TCharsetBytes bytes = doc.PackCharset();
  // The file's last byte, 101, lands at 99 once the two address bytes are passed over, so index
  // 100 is the first one filled with 0.
  EXPECT_EQ(bytes[99], FileByte(101));
  EXPECT_EQ(bytes[100], 0);
  EXPECT_EQ(bytes[2047], 0);

  // Near the largest offset the 2048 bytes would end past what a file offset can hold.
  const struct {
    // For CCS64, INT64_MAX plus the 1148 header bytes would overflow, which DataStart turns into
    // -1. Raw adds no header, so there INT64_MAX is simply a start beyond the end of the file.
    int format;
    int64_t offset;
  } beyond[] = {{c64ifCCS64, 100},          {c64ifCCS64, int64_t(1) << 40},
                {c64ifCCS64, INT64_MAX},    {c64ifRaw, INT64_MAX},
                {c64ifRaw, INT64_MAX - 100}, {c64ifPRG, INT64_MAX - 2048}};
  for (const auto& c : beyond) {
    TCharsetDocument empty;
    // A pixel set beforehand shows that the import really empties the set and does not just leave
    // the document untouched.
    empty.SetBit(0, 0, 1);
    ImportC64File(empty, path, c.format, c.offset);
    EXPECT_EQ(empty.PackCharset(), TCharsetBytes{}) << c.format << " " << c.offset;
  }
}

TEST_F(C64ImportTest, OnlyThePixelsChangeAndModifiedIsCleared) {
  // Two address bytes plus exactly 2048 character bytes, so nothing is filled in.
  const std::string path = MakeFile("full.prg", 2050);
  TCharsetDocument doc;
  doc.Multicolor = true;
  doc.LineBasedColor = true;
  doc.GlobalColor1 = 9;
  doc.ColorRAM[17] = 4;
  doc.LineColors[2][5] = 7;
  doc.SetViewMode(csvm2x2);
  // Set last, so that the flag is known to be on when the import has to clear it.
  doc.SetModified();
  ImportC64File(doc, path, c64ifPRG, 0);
  EXPECT_FALSE(doc.Modified());
  EXPECT_TRUE(doc.Multicolor);
  EXPECT_TRUE(doc.LineBasedColor);
  EXPECT_EQ(doc.GlobalColor1, 9);
  EXPECT_EQ(doc.ColorRAM[17], 4);
  EXPECT_EQ(doc.LineColors[2][5], 7);
  EXPECT_EQ(doc.ViewMode(), csvm2x2);
  // Even in the 2x2 view the first byte imported becomes the top row of character 0: the bytes
  // follow character order, not display order.
  EXPECT_EQ(doc.PackCharset()[0], FileByte(2));
}

TEST_F(C64ImportTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
  TCharsetDocument doc;
  doc.SetBit(1, 1, 1);
  // The directory exists but is not a regular file, so it covers a different failure from the
  // missing path.
  for (const std::string& path : {(Dir / "missing.prg").string(), Dir.string()}) {
    try {
      ImportC64File(doc, path, c64ifPRG, 0);
      ADD_FAILURE() << path;
    } catch (const EFileError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  // ImportC64File unpacks into the document only after reading has succeeded, so a failed import
  // keeps the old pixels.
  EXPECT_EQ(doc.GetBit(1, 1), 1);
}

TEST(C64ImportFormats, ExtensionsAndListPositions) {
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"GAME.prg", c64ifPRG},     {"a/b.PRG", c64ifPRG},  {"x.p00", c64ifP00},
      {"x.C64", c64ifC64},        {"GAME.bin", c64ifRaw}, {"GAME", c64ifRaw},
      {"dir.prg/GAME", c64ifRaw}, {"font.64c", c64ifRaw}, {"x.ccs", c64ifRaw},
  };
  // Only the extension of the last path component counts, so "dir.prg/GAME" is raw, and ".64c" is
  // not mistaken for ".c64".
  for (const auto& c : cases) {
    EXPECT_EQ(FormatForFile(c.name), c.code) << c.name;
    EXPECT_EQ(IsImportableFile(c.name), c.code != c64ifRaw) << c.name;
  }
  const int codes[] = {1, 2, 3, 4, 0};
  // Checks both directions at once, including the last position, where the code is 0 rather than
  // position + 1.
  for (int position = 0; position < 5; ++position) {
    EXPECT_EQ(ImportFormatCodeAt(position), codes[position]);
    EXPECT_EQ(ImportFormatPosition(codes[position]), position);
  }
  EXPECT_EQ(ImportFormatPosition(5), -1);
  EXPECT_EQ(ImportFormatPosition(-1), -1);
  EXPECT_STREQ(kImportFormatCaptions[3], "CCS64 Freeze File");
}

TEST(C64ImportFixtures, AShort64cFontKeepsItsLoadAddressOutOfTheCharacters) {
  const fs::path path = fs::path(GLYPHORIX_FIXTURES_DIR) / "shazzam_aeg_collection_12.64c";
  if (!fs::exists(path)) GTEST_SKIP() << "fixture missing: " << path;
  const std::vector<uint8_t> file = ReadFileBytes(path.string(), 4096);
  // Two address bytes and 64 characters of 8 bytes each.
  ASSERT_EQ(file.size(), 514u);
  // The load address is stored low byte first: 0x00, 0x30 is $3000.
  EXPECT_EQ(file[0], 0x00);
  EXPECT_EQ(file[1], 0x30);
  TCharsetDocument doc;
  ImportC64File(doc, path.string(), c64ifPRG, 0);
  const TCharsetBytes bytes = doc.PackCharset();
  EXPECT_TRUE(std::equal(file.begin() + 2, file.end(), bytes.begin()));
  // The font's 512 bytes fill characters 0 to 63; the other 192 must be blank.
  EXPECT_TRUE(std::all_of(bytes.begin() + 512, bytes.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(ExtractC64Charset(file.data(), file.size(), c64ifPRG, 0), bytes);
}

TEST(C64ImportFixtures, ARawFontAtAnOffset) {
  const fs::path path = fs::path(GLYPHORIX_FIXTURES_DIR) / "iwigley_thundercats_FONT.bin";
  if (!fs::exists(path)) GTEST_SKIP() << "fixture missing: " << path;
  const std::vector<uint8_t> file = ReadFileBytes(path.string(), 4096);
  ASSERT_EQ(file.size(), 1536u);
  TCharsetDocument doc;
  ImportC64File(doc, path.string(), c64ifRaw, 8);
  const TCharsetBytes bytes = doc.PackCharset();
  EXPECT_TRUE(std::equal(file.begin() + 8, file.end(), bytes.begin()));
  // Passing over 8 bytes, one character, leaves 1536 - 8 = 1528, so index 1528 is the first one
  // past the font's data.
  EXPECT_EQ(bytes[1528], 0);
}

}  // namespace
