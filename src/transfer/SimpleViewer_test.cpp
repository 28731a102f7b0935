#include "transfer/SimpleViewer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "testing/FileTest.h"

namespace fs = std::filesystem;

namespace {

TEST(SimpleViewer, ProgramSettingsAndCharacters) {
  TCharsetDocument doc;
  doc.Multicolor = true;
  doc.GlobalBackgroundColor = 6;
  doc.GlobalColor1 = 14;
  doc.GlobalColor2 = 3;
  doc.SetBit(0, 0, 1);
  doc.SetBit(255, 63, 1);
  const std::vector<uint8_t> file = BuildSimpleViewer(doc);
  ASSERT_EQ(file.size(), 2167u);
  // Load address $0801, "0 SYS2061", then the copy loop, and the last instructions.
  const std::vector<uint8_t> start = {0x01, 0x08, 0x0B, 0x08, 0x00, 0x00, 0x9E, 0x32,
                                      0x30, 0x36, 0x31, 0x00, 0x00, 0x00, 0xA0, 0x00};
  EXPECT_TRUE(std::equal(start.begin(), start.end(), file.begin()));
  const std::vector<uint8_t> row80 = {0xAC, 0x72, 0x08, 0xF0, 0x18, 0x09, 0x10, 0x8D,
                                      0x16, 0xD0, 0xAD, 0x73, 0x08, 0x8D, 0x21, 0xD0};
  EXPECT_TRUE(std::equal(row80.begin(), row80.end(), file.begin() + 80));
  // The copy loop: LDA $0876+page*256,Y / STA $3800+page*256,Y for the eight pages.
  for (int page = 0; page < 8; ++page) {
    const size_t at = 16 + 6 * size_t(page);
    const std::vector<uint8_t> copy = {0xB9, 0x76, uint8_t(0x08 + page),
                                       0x99, 0x00, uint8_t(0x38 + page)};
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), file.begin() + at)) << page;
  }
  EXPECT_EQ(file[64], 0xC8);
  EXPECT_EQ(file[112], 0x16);
  EXPECT_EQ(file[113], 0xD0);
  EXPECT_EQ(file[114], 0x60);
  EXPECT_EQ(file[115], 1);
  EXPECT_EQ(file[116], 6);
  EXPECT_EQ(file[117], 14);
  EXPECT_EQ(file[118], 3);
  EXPECT_EQ(file[119], 0x80);   // character 0, row 0, left-most pixel
  EXPECT_EQ(file[2166], 0x01);  // character 255, row 7, right-most pixel
  // File offset k is at $0801 + k - 2: the flag at $0872, the characters at $0876.
  EXPECT_EQ(0x0801 + 115 - 2, 0x0872);
  EXPECT_EQ(0x0801 + 119 - 2, 0x0876);

  doc.Multicolor = false;
  EXPECT_EQ(BuildSimpleViewer(doc)[115], 0);
}

using SimpleViewerFile = TFileTest;

TEST_F(SimpleViewerFile, WritingLeavesModifiedAlone) {
  const fs::path dir = Dir;
  TCharsetDocument doc;
  doc.SetBit(3, 3, 1);
  ExportSimpleViewer(doc, (dir / "v.prg").string());
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(ReadFileBytes((dir / "v.prg").string(), 4096), BuildSimpleViewer(doc));
}

}  // namespace
