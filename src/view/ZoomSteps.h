#pragma once
// The zoom factors the zoom keys and the wheel step through. Each step grows the picture by
// about a third to a half, as pixel editors do, so a few turns cross the whole range; the Zoom
// submenu still offers every factor from 1 to 16.

#include <array>

inline constexpr std::array<int, 8> kZoomSteps = {1, 2, 3, 4, 6, 8, 12, 16};

// The next step above `zoom` (direction > 0) or below it (direction < 0), held at 1 and 16; a
// zoom between two steps goes to the nearer step in that direction.
constexpr int NextZoomStep(int zoom, int direction) {
  if (direction > 0) {
    for (int step : kZoomSteps)
      if (step > zoom) return step;
    return kZoomSteps.back();
  }
  if (direction < 0) {
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
      if (*it < zoom) return *it;
    return kZoomSteps.front();
  }
  return zoom;
}
