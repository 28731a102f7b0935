#include "document/ScreenHistory.h"

#include <gtest/gtest.h>

#include "document/CharsetDocument.h"
#include "document/ScreenEdit.h"

namespace {

TEST(ScreenHistory, SnapshotsBringTheScreenBackIncludingItsAbsenceAndSize) {
  TCharsetDocument doc;
  doc.StoreSnapshot(1);  // no screen
  NewScreen(doc, 5, 3, {1, 2});
  doc.Screen->Border = 9;
  doc.StoreSnapshot(2);
  ResizeScreen(doc, 700, 4);
  doc.Screen->At(699, 3) = {77, 7};
  doc.StoreSnapshot(3);

  doc.RestoreSnapshot(2);
  ASSERT_TRUE(doc.Screen);
  TCharScreen expected(5, 3, {1, 2});
  expected.Border = 9;
  EXPECT_EQ(*doc.Screen, expected);
  doc.RestoreSnapshot(3);
  ASSERT_TRUE(doc.Screen);
  EXPECT_EQ(doc.Screen->Width(), 700);
  EXPECT_EQ(doc.Screen->At(699, 3), (TScreenCell{77, 7}));
  EXPECT_EQ(doc.Screen->At(4, 2), (TScreenCell{1, 2}));
  doc.RestoreSnapshot(1);
  EXPECT_FALSE(doc.Screen);
}

// Thirty-two steps of one cell each on the largest map cost the map once and one run a step,
// not thirty-two maps; and every step still comes back as it was.
TEST(ScreenHistory, StepsOnALargeMapStoreOnlyTheRunsTheyChange) {
  TCharsetDocument doc;
  NewScreen(doc, 1024, 1024);
  const size_t runsOfTheMap = 1024 * 1024 / kScreenRunCells;
  for (int step = 1; step <= 32; ++step) {
    doc.StoreSnapshot(step);
    doc.Screen->At(step * 31, step * 17) = {uint8_t(step), 1};
  }
  EXPECT_EQ(doc.ScreenHistory().StoredRuns(), runsOfTheMap + 31);
  for (int step = 32; step >= 1; --step) {
    doc.RestoreSnapshot(step);
    EXPECT_EQ(doc.Screen->At(step * 31, step * 17), (TScreenCell{}));
    if (step > 1) {
      EXPECT_EQ(doc.Screen->At((step - 1) * 31, (step - 1) * 17).Code, step - 1);
    }
  }
}

}  // namespace
