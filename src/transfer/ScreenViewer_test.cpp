#include "transfer/ScreenViewer.h"

#include <gtest/gtest.h>

#include "document/ScreenEdit.h"

namespace {

// The data after the program: the flag and colors, the set, then 40 x 25 codes and colors, a
// smaller screen filled out with the new screen's cells and a larger one cut to its top left.
TEST(ScreenViewer, DataFollowTheProgramInTheirOrder) {
  TCharsetDocument doc;
  EXPECT_THROW(BuildScreenViewer(doc), std::invalid_argument);
  doc.SetBit(0, 0, 1);
  doc.GlobalBackgroundColor = 5;
  NewScreen(doc, 2, 30, {65, 3});
  doc.Screen->Border = 7;
  const std::vector<uint8_t> v = BuildScreenViewer(doc);
  ASSERT_EQ(v.size(), size_t(kScreenViewerSize));
  EXPECT_TRUE(std::equal(kScreenViewerProgram.begin(), kScreenViewerProgram.end(), v.begin()));
  const size_t data = kScreenViewerProgramSize;
  EXPECT_EQ(std::vector<uint8_t>(v.begin() + data, v.begin() + data + 5),
            (std::vector<uint8_t>{0, 7, 5, 1, 2}));
  EXPECT_EQ(v[data + 5], 0x80) << "the set in the C64's layout";
  const size_t codes = data + 5 + kCharsetSize, colors = codes + 1000;
  EXPECT_EQ(v[codes + 0], 65);
  EXPECT_EQ(v[codes + 1], 65);
  EXPECT_EQ(v[codes + 2], 32) << "past the screen's width";
  EXPECT_EQ(v[codes + 40 * 24 + 1], 65) << "row 24 of 30";
  EXPECT_EQ(v[colors + 0], 3);
  EXPECT_EQ(v[colors + 2], 14);
  EXPECT_EQ(v[kScreenViewerStayOffset], 0x4C) << "the program ends in a jump to itself";
}

}  // namespace
