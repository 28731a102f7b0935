// glyphorix-cli and the row colors ($D021, $D022, $D023 per pixel row): set from a file for any
// input, kept from a native file, and said when none were ever set.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliTestSupport_test.h"
#include "document/CharsetDocument.h"
#include "document/CharsetFile.h"
#include "document/FileIO.h"

namespace fs = std::filesystem;

namespace {

// Counts bytes, one per slot and pixel row: 3 slots of 64 rows make 192.
constexpr size_t kRows = size_t(kLineColorSlots) * kDisplayHeight;

class CliRowColorsTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    WriteAll(PathOf("font.bin"), std::vector<uint8_t>(kCharsetSize, 0x81));
    // High nibbles set: only the low one is a color.
    for (size_t i = 0; i < kRows; ++i) Rows.push_back(uint8_t(0xF0 | (i * 7 + i / 64) % 16));
    WriteAll(PathOf("rows.bin"), Rows);
    TCharsetDocument doc;
    // Only slot 1 gets colors, so an export that swapped or dropped slots would not match OwnRows.
    for (int dy = 0; dy < kDisplayHeight; ++dy) doc.LineColors[1][size_t(dy)] = uint8_t(dy % 16);
    doc.SaveToFile(PathOf("own.gcs"));
    // The expected export runs slot after slot: 64 zeros, then 0 to 15 four times over, then 64
    // zeros.
    for (int dy = 0; dy < kDisplayHeight; ++dy) OwnRows.push_back(0);
    for (int dy = 0; dy < kDisplayHeight; ++dy) OwnRows.push_back(uint8_t(dy % 16));
    for (int dy = 0; dy < kDisplayHeight; ++dy) OwnRows.push_back(0);
  }
  std::vector<uint8_t> LowNibbles() const {
    std::vector<uint8_t> low = Rows;
    for (uint8_t& b : low) b &= 0x0F;
    return low;
  }
  // Rows is the color file as written, high nibbles included. Its i / 64 term sets the slots
  // apart: 64 * 7 is a multiple of 16, so without it all three would hold the same colors. Byte 0
  // has color 0, byte 64 has color 1.
  std::vector<uint8_t> Rows, OwnRows;
};

TEST_F(CliRowColorsTest, RowColorsComeFromAFileOrTheNativeFileOrAreSaidToBeUnset) {
  // Starts with the colon because the check puts the input's path in front of it. The row that
  // expects it also gives --background and --d022, which must not fill the row colors.
  const std::string unset = ": no row colors of its own; --line-colors writes them as 0";
  const struct {
    const char* in;
    std::vector<std::string> options;
    std::vector<uint8_t> rows;  // the last 192 bytes of the raw output
    std::string note;           // in what standard error says, or "" for nothing
  } cases[] = {
      {"font.bin", {"--line-colors-from", PathOf("rows.bin")}, LowNibbles(), ""},
      {"own.gcs", {}, OwnRows, ""},
      {"own.gcs", {"--line-colors-from", PathOf("rows.bin")}, LowNibbles(), ""},
      {"font.bin", {"--background", "6", "--d022", "14"}, std::vector<uint8_t>(kRows, 0), unset},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << " " << testing::PrintToString(c.options));
    std::vector<std::string> args = {"convert", PathOf(c.in), PathOf("out.bin"), "--line-colors"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(Run(args), kExitOk) << Err;
    const std::vector<uint8_t> out = ReadAll(PathOf("out.bin"));
    // Has to hold before the next line steps back kRows bytes from the end, so a mismatch ends the
    // test.
    ASSERT_EQ(out.size(), kCharsetSize + kRows);
    EXPECT_TRUE(std::vector<uint8_t>(out.end() - kRows, out.end()) == c.rows);
    if (c.note.empty())
      EXPECT_EQ(Err, "");
    else
      EXPECT_NE(Err.find(PathOf(c.in) + c.note), std::string::npos) << Err;
  }

  // A native file made with them keeps them.
  ASSERT_EQ(Run({"convert", PathOf("font.bin"), PathOf("set.gcs"), "--line-colors-from",
                 PathOf("rows.bin")}),
            kExitOk)
      << Err;
  // Reading the file through the document classes shows what was stored, apart from how convert
  // exports it.
  TC64CharsetFile file;
  file.LoadFromFile(PathOf("set.gcs"));
  TCharsetDocument doc;
  file.ApplyTo(doc);
  // Slot 2, row 63 is byte 2 * 64 + 63 = 191, the last one, with color (191 * 7 + 2) % 16 = 11.
  // Together with byte 1 below it pins the order at both ends.
  EXPECT_EQ(doc.LineColors[2][63], LowNibbles()[kRows - 1]);
  EXPECT_EQ(doc.LineColors[0][1], LowNibbles()[1]);
}

TEST_F(CliRowColorsTest, ARowColorFileOfAnotherLengthIsAnErrorNamingIt) {
  // Nothing, one slot's worth, and one byte short or over. The fill value 3 is a valid color, so
  // only the length can be refused.
  for (size_t size : {size_t(0), size_t(64), kRows - 1, kRows + 1}) {
    SCOPED_TRACE(size);
    WriteAll(PathOf("bad.bin"), std::vector<uint8_t>(size, 3));
    fs::remove(PathOf("out.bin"));
    EXPECT_EQ(Run({"convert", PathOf("font.bin"), PathOf("out.bin"), "--line-colors",
                   "--line-colors-from", PathOf("bad.bin")}),
              kExitBadFile);
    EXPECT_NE(Err.find(PathOf("bad.bin") + "\": a row color file holds 192 bytes"),
              std::string::npos)
        << Err;
    EXPECT_FALSE(fs::exists(PathOf("out.bin")));
  }
  // With nothing after the equals sign the command line itself is refused, so the exit code is
  // kExitUsage, not kExitBadFile as for the empty file above.
  EXPECT_EQ(Run({"convert", PathOf("font.bin"), PathOf("out.bin"), "--line-colors-from="}),
            kExitUsage);
}

}  // namespace
