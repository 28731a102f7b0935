// Rotation and scaling: every destination pixel looks up its source, so the result has no holes.
// Sources are rounded to the nearest pixel with halves to even (std::nearbyint), which decides
// where the steps of a 2:1 scale fall.
#include <cmath>
#include <numbers>

#include "editing/Effects.h"

namespace {

// Values far outside the display (or not a number, from a degenerate angle or factor) give a
// source outside every area instead of an undefined conversion.
int RoundHalfEven(double v) {
  if (!(v > -1e6 && v < 1e6)) return -1000000;
  return static_cast<int>(std::nearbyint(v));
}

// Rounds down to even, also for negative values (-1 becomes -2, which lies outside any area).
int FloorEven(int v) {
  return v & ~1;
}

}  // namespace

template <typename SourceFn>
void TEffects::Resample(TCharsetDocument& doc, const TPixelArea& a, SourceFn sourceOf) {
  ClearScratch(a);
  if (doc.Multicolor) {
    // Pairs are units: only even destinations are computed, and the source pair starts at an
    // even column.
    for (int x = a.Left; x + 1 <= a.Right; x += 2) {
      for (int y = a.Top; y <= a.Bottom; ++y) {
        int sx, sy;
        sourceOf(x, y, sx, sy);
        sx = FloorEven(sx);
        if (sx < a.Left || sx > a.Right - 1 || sy < a.Top || sy > a.Bottom) continue;
        Scratch(x, y) = doc.GetBit(sx, sy);
        Scratch(x + 1, y) = doc.GetBit(sx + 1, sy);
      }
    }
  } else {
    for (int x = a.Left; x <= a.Right; ++x) {
      for (int y = a.Top; y <= a.Bottom; ++y) {
        int sx, sy;
        sourceOf(x, y, sx, sy);
        if (sx < a.Left || sx > a.Right || sy < a.Top || sy > a.Bottom) continue;
        Scratch(x, y) = doc.GetBit(sx, sy);
      }
    }
  }
  CopyScratchBack(doc, a);
}

void TEffects::RotateArea(TCharsetDocument& doc, const TPixelArea& area, double degrees) {
  const TPixelArea a = ClipToDisplay(area);
  if (a.Right < a.Left || a.Bottom < a.Top) return;
  // The screen's y axis points down, so turning by -degrees in the usual sense looks clockwise.
  const double theta = -degrees * std::numbers::pi / 180.0;
  const double s = std::sin(theta), c = std::cos(theta);
  // The center sits half a pixel up and left of the middle: 3.0 for the columns 0..7.
  const double cx = (a.Left + a.Right) / 2.0 - 0.5;
  const double cy = (a.Top + a.Bottom) / 2.0 - 0.5;
  Resample(doc, a, [&](int x, int y, int& sx, int& sy) {
    const double dx = x - cx, dy = y - cy;
    sx = RoundHalfEven(cx + c * dx - s * dy);
    sy = RoundHalfEven(cy + c * dy + s * dx);
  });
}

void TEffects::ScaleArea(TCharsetDocument& doc, const TPixelArea& area, bool upperLeftOrigin,
                         bool scaleX, bool scaleY, double factor) {
  if (!scaleX && !scaleY) return;
  if (!(factor > 0.0) || !std::isfinite(factor)) return;  // no image can be scaled by it
  const TPixelArea a = ClipToDisplay(area);
  if (a.Right < a.Left || a.Bottom < a.Top) return;
  double ox, oy;
  if (upperLeftOrigin) {
    ox = a.Left - 0.5;
    oy = a.Top - 0.5;
  } else {
    ox = (a.Left + a.Right) / 2.0 - 0.5;
    oy = (a.Top + a.Bottom) / 2.0 - 0.5;
  }
  const double k = 1.0 / factor;
  Resample(doc, a, [&](int x, int y, int& sx, int& sy) {
    sx = scaleX ? RoundHalfEven(ox + k * (x - ox)) : x;
    sy = scaleY ? RoundHalfEven(oy + k * (y - oy)) : y;
  });
}
