#include "shell/prefs/ScreenPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two monitors side by side: 1920 x 1080 and, to its right, 1280 x 1024.
const std::vector<QRect> kScreens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};

TEST(BringOnScreen, FramesThatShowAnywhereStayPut) {
  const std::vector<QRect> frames = {
      QRect(419, 281, 787, 608),    // inside the first screen
      QRect(2500, 100, 300, 200),   // inside the second
      QRect(1800, 500, 300, 200),   // across both
      QRect(-780, -600, 787, 608),  // only its lower right corner shows
      QRect(3199, 1023, 50, 50),    // one pixel on the second screen
  };
  for (const QRect& frame : frames) EXPECT_EQ(BringOnScreen(frame, kScreens), frame) << frame.x();
}

TEST(BringOnScreen, FramesOffEveryScreenComeBackOntoTheNearest) {
  struct Case {
    QRect Frame;
    QRect Expected;
  };
  const std::vector<Case> cases = {
      // Left of everything: to the first screen's left edge, same height.
      {QRect(-900, 300, 200, 100), QRect(0, 300, 200, 100)},
      // Where a third monitor used to be, right of the second.
      {QRect(3500, 200, 200, 100), QRect(3000, 200, 200, 100)},
      // Below the second screen, which is shorter than the first.
      {QRect(2500, 1050, 200, 100), QRect(2500, 924, 200, 100)},
      // Far up and left: into the first screen's corner.
      {QRect(-5000, -5000, 200, 100), QRect(0, 0, 200, 100)},
      // Larger than the screen it lands on: its top-left corner shows.
      {QRect(5000, 0, 1500, 1200), QRect(1920, 0, 1500, 1200)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BringOnScreen(c.Frame, kScreens), c.Expected) << c.Frame.x();
}

TEST(BringOnScreen, NoScreensLeavesTheFrame) {
  const QRect frame(-5000, -5000, 10, 10);
  EXPECT_EQ(BringOnScreen(frame, {}), frame);
}

}  // namespace
