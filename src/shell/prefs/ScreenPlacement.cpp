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

namespace {

int64_t OverlapArea(const QRect& a, const QRect& b) {
  const QRect common = a.intersected(b);
  return common.isEmpty() ? 0 : int64_t{common.width()} * common.height();
}

// The span [start, start + size) moved and, when `shrink`, cut to lie inside [low, low + room).
void FitSpan(int& start, int& size, int low, int room, bool shrink) {
  if (shrink) size = std::min(size, room);
  start = Fit(start, size, low, room);
}

}  // namespace

QRect AreaFor(const QRect& frame, std::span<const QRect> areas) {
  const QRect* best = nullptr;
  for (const QRect& area : areas) {
    if (area.isEmpty()) continue;
    if (!best || OverlapArea(frame, area) > OverlapArea(frame, *best)) best = &area;
  }
  if (!best) return {};
  if (OverlapArea(frame, *best) > 0) return *best;
  // On no area at all: the one BringOnScreen takes it to.
  const QRect moved = BringOnScreen(frame, areas);
  for (const QRect& area : areas)
    if (!area.isEmpty() && area.intersects(moved)) return area;
  return *best;
}

QRect FitIntoArea(const QRect& frame, std::span<const QRect> areas, bool shrink) {
  const QRect target = AreaFor(frame, areas);
  if (target.isEmpty()) return frame;
  int x = frame.x(), y = frame.y(), width = frame.width(), height = frame.height();
  FitSpan(x, width, target.x(), target.width(), shrink);
  FitSpan(y, height, target.y(), target.height(), shrink);
  return QRect(x, y, width, height);
}

std::vector<QPoint> PlaceBeside(const QRect& mainFrame, const QRect& client,
                                std::span<const QSize> frames, const QRect& area) {
  constexpr int kGap = 4;
  // A column grows downwards from `top`; on the right side `edge` is its left end, on the other
  // two its right end (exclusive), and it widens to its widest window.
  enum TSide { sdRight, sdLeft, sdInside, sdNone };
  const int top = std::clamp(client.top(), area.top(), area.bottom());
  const int areaEnd = area.x() + area.width(), areaBottom = area.y() + area.height();
  TSide side = sdRight;
  int edge = mainFrame.x() + mainFrame.width() + kGap, width = 0, y = top;
  auto nextColumn = [&] {
    if (width > 0 && side == sdRight) {
      edge += width + kGap;
    } else if (width > 0) {
      edge -= width + kGap;
    } else if (side == sdRight) {
      side = sdLeft;
      edge = mainFrame.x() - kGap;
    } else if (side == sdLeft) {
      side = sdInside;
      edge = client.x() + client.width() - kGap;
    } else {
      side = sdNone;
    }
    width = 0;
    y = top;
  };
  std::vector<QPoint> places;
  for (const QSize& size : frames) {
    QPoint place(areaEnd - size.width(), area.y());
    while (side != sdNone) {
      const int x = side == sdRight ? edge : edge - size.width();
      const bool across = side == sdRight  ? x + size.width() <= areaEnd
                          : side == sdLeft ? x >= area.x()
                                           : x >= std::max(area.x(), client.x());
      const int bottom =
          side == sdInside ? std::min(areaBottom, client.y() + client.height()) : areaBottom;
      const bool down = y + size.height() <= bottom || (y == top && width == 0);
      if (across && down) {
        place = QPoint(x, y);
        y += size.height() + kGap;
        width = std::max(width, size.width());
        break;
      }
      // An empty column too narrow for this window leaves the side; a full one makes room for
      // the next column of the same side.
      if (!across) width = 0;
      nextColumn();
    }
    places.push_back(place);
  }
  return places;
}
