#include "shell/prefs/ScreenPlacement.h"

#include <algorithm>
#include <cstdint>

namespace {

// Squared distance between the centres, in 64 bits since coordinates may be far apart.
int64_t CentreDistance(const QRect& a, const QRect& b) {
  const int64_t dx = int64_t{a.center().x()} - b.center().x();
  const int64_t dy = int64_t{a.center().y()} - b.center().y();
  return dx * dx + dy * dy;
}

// The start of a span of length size moved into [low, low + room); the start wins when it does
// not fit.
int Fit(int start, int size, int low, int room) {
  return std::max(low, std::min(start, low + room - size));
}

}  // namespace

QRect BringOnScreen(const QRect& frame, std::span<const QRect> screens) {
  const QRect* nearest = nullptr;
  for (const QRect& screen : screens) {
    if (screen.isEmpty()) continue;
    if (screen.intersects(frame)) return frame;
    if (!nearest || CentreDistance(frame, screen) < CentreDistance(frame, *nearest)) {
      nearest = &screen;
    }
  }
  if (!nearest) return frame;
  QRect moved = frame;
  moved.moveTo(Fit(frame.left(), frame.width(), nearest->left(), nearest->width()),
               Fit(frame.top(), frame.height(), nearest->top(), nearest->height()));
  return moved;
}
