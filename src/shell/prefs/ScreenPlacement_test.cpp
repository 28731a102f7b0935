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

TEST(FitIntoArea, FramesAreMovedWhollyInsideTheAreaTheyShowMostOn) {
  // The two monitors' available areas: a panel along the top of the first.
  const std::vector<QRect> areas = {QRect(0, 32, 1920, 1048), QRect(1920, 0, 1280, 1024)};
  struct Case {
    QRect Frame;
    bool Shrink;
    QRect Expected;
  };
  const std::vector<Case> cases = {
      // Inside: left alone.
      {QRect(419, 281, 787, 608), true, QRect(419, 281, 787, 608)},
      // Under the panel, and past the bottom: up or down by as much as needed, same size.
      {QRect(100, 10, 300, 200), false, QRect(100, 32, 300, 200)},
      {QRect(100, 1000, 300, 200), false, QRect(100, 880, 300, 200)},
      // Mostly on the second monitor, past its bottom: onto it, not back onto the first.
      {QRect(1900, 900, 400, 300), false, QRect(1920, 724, 400, 300)},
      // Larger than the area it shows most on: shrunk to it, or kept with its corner inside.
      {QRect(1800, -50, 1500, 1200), true, QRect(1920, 0, 1280, 1024)},
      {QRect(1800, -50, 1500, 1200), false, QRect(1920, 0, 1500, 1200)},
      // Off every area: onto the nearest.
      {QRect(-900, 300, 200, 100), false, QRect(0, 300, 200, 100)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitIntoArea(c.Frame, areas, c.Shrink), c.Expected)
        << c.Frame.x() << "," << c.Frame.y();
  EXPECT_EQ(FitIntoArea(QRect(-5, -5, 10, 10), {}, true), QRect(-5, -5, 10, 10));
}

// The four floating windows' frames as the program asks for them: Tools, Colors, Effects,
// Preview.
const std::vector<QSize> kFloating = {QSize(233, 203), QSize(222, 157), QSize(268, 310),
                                      QSize(308, 168)};

std::vector<QRect> Frames(const std::vector<QPoint>& places) {
  std::vector<QRect> frames;
  for (size_t i = 0; i < places.size(); ++i) frames.emplace_back(places[i], kFloating[i]);
  return frames;
}

TEST(PlaceBeside, WindowsGoBesideTheMainWindowInsideTheAreaAndClearOfEachOther) {
  struct Case {
    QRect Area;
    QRect MainFrame;
    bool Outside;  // every window clear of the main window's frame
  };
  const std::vector<Case> cases = {
      {QRect(0, 0, 1920, 1080), QRect(413, 249, 799, 646), true},  // room on the right
      {QRect(0, 0, 1280, 720), QRect(413, 74, 799, 646), false},   // some room on the left only
      {QRect(0, 0, 1280, 1024), QRect(600, 100, 670, 600), true},  // on the left
      {QRect(0, 0, 800, 600), QRect(0, 0, 800, 600), false},       // none outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Area.width());
    const QRect client = c.MainFrame.marginsRemoved(QMargins(6, 32, 6, 6));
    const std::vector<QRect> frames = Frames(PlaceBeside(c.MainFrame, client, kFloating, c.Area));
    ASSERT_EQ(frames.size(), kFloating.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(c.Area.contains(frames[i])) << frames[i].x() << "," << frames[i].y();
      if (c.Outside) {
        EXPECT_FALSE(frames[i].intersects(c.MainFrame));
      }
      // Outside the main window or along the right edge of its client area.
      EXPECT_TRUE(!frames[i].intersects(c.MainFrame) || client.contains(frames[i]));
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(frames[i].intersects(frames[j])) << j;
    }
  }
}

TEST(PlaceBeside, TheFirstColumnStartsAtTheClientAreasTopRightOfTheFrame) {
  const QRect mainFrame(100, 100, 800, 600);
  const QRect client = mainFrame.marginsRemoved(QMargins(6, 32, 6, 6));
  const std::vector<QPoint> places =
      PlaceBeside(mainFrame, client, kFloating, QRect(0, 0, 1920, 1080));
  EXPECT_EQ(places[0], QPoint(904, client.top()));
  EXPECT_EQ(places[1], QPoint(904, client.top() + 203 + 4));
}

}  // namespace
