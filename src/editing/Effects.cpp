// The working area, the scratch plane, and the effects that shift, mirror, justify or overwrite
// the area. Rotation and scaling are in EffectsTransform.cpp, blocks in EffectsBlocks.cpp.
#include "editing/Effects.h"

#include <algorithm>

#include "editing/Painting.h"

TPixelArea WorkingAreaPixels(int c0, int r0, int c1, int r1) {
  return {8 * std::min(c0, c1), 8 * std::min(r0, r1), 8 * std::max(c0, c1) + 7,
          8 * std::max(r0, r1) + 7};
}

TPixelArea WorkingAreaPixels(TCharsetViewMode mode, int focusCol, int focusRow) {
  return {8 * focusCol, 8 * focusRow, 8 * focusCol + 8 * BlockCellsWide(mode) - 1,
          8 * focusRow + 8 * BlockCellsHigh(mode) - 1};
}

TPixelArea ClipToDisplay(const TPixelArea& area) {
  return {std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, kDisplayWidth - 1),
          std::min(area.Bottom, kDisplayHeight - 1)};
}

namespace {

bool IsEmpty(const TPixelArea& a) {
  return a.Right < a.Left || a.Bottom < a.Top;
}

// Non-negative remainder, for wrapping.
int Wrap(int value, int size) {
  const int r = value % size;
  return r < 0 ? r + size : r;
}

}  // namespace

void TEffects::ClearScratch(const TPixelArea& a) {
  for (int x = a.Left; x <= a.Right; ++x)
    std::fill_n(&Scratch(x, a.Top), a.Bottom - a.Top + 1, uint8_t(0));
}

void TEffects::CopyScratchBack(TCharsetDocument& doc, const TPixelArea& a) {
  for (int x = a.Left; x <= a.Right; ++x)
    for (int y = a.Top; y <= a.Bottom; ++y) doc.SetBit(x, y, Scratch(x, y));
}

void TEffects::ShiftArea(TCharsetDocument& doc, const TPixelArea& area, int dx, int dy, bool wrap) {
  if (dx == 0 && dy == 0) return;
  const TPixelArea a = ClipToDisplay(area);
  if (IsEmpty(a)) return;
  const int w = a.Right - a.Left + 1, h = a.Bottom - a.Top + 1;
  if (doc.Multicolor) dx *= 2;  // one step is one pair
  ClearScratch(a);
  for (int i = 0; i < w; ++i) {
    for (int j = 0; j < h; ++j) {
      int tx = i + dx, ty = j + dy;
      if (wrap) {
        tx = Wrap(tx, w);
        ty = Wrap(ty, h);
      } else if (tx < 0 || tx >= w || ty < 0 || ty >= h) {
        continue;
      }
      Scratch(a.Left + tx, a.Top + ty) = doc.GetBit(a.Left + i, a.Top + j);
    }
  }
  CopyScratchBack(doc, a);
}

void TEffects::FlipAreaHorizontal(TCharsetDocument& doc, const TPixelArea& area) {
  const TPixelArea a = ClipToDisplay(area);
  if (IsEmpty(a)) return;
  ClearScratch(a);
  const int w = a.Right - a.Left;
  for (int y = a.Top; y <= a.Bottom; ++y) {
    if (doc.Multicolor) {
      // Pairs change places but keep their own bit order.
      for (int s = 0; s + 1 <= w; s += 2) {
        Scratch(a.Left + s, y) = doc.GetBit(a.Right - 1 - s, y);
        Scratch(a.Left + s + 1, y) = doc.GetBit(a.Right - s, y);
      }
    } else {
      for (int s = 0; s <= w; ++s) Scratch(a.Left + s, y) = doc.GetBit(a.Right - s, y);
    }
  }
  CopyScratchBack(doc, a);
}

void TEffects::FlipAreaVertical(TCharsetDocument& doc, const TPixelArea& area) {
  const TPixelArea a = ClipToDisplay(area);
  if (IsEmpty(a)) return;
  for (int x = a.Left; x <= a.Right; ++x)
    for (int c = 0; c <= a.Bottom - a.Top; ++c) Scratch(x, a.Top + c) = doc.GetBit(x, a.Bottom - c);
  CopyScratchBack(doc, a);
}

void TEffects::JustifyArea(TCharsetDocument& doc, const TPixelArea& area, bool horizontal,
                           int where) {
  const TPixelArea a = ClipToDisplay(area);
  if (IsEmpty(a)) return;
  // Positions are pixels in hi-res and pairs in multicolor; a pair counts when it is not %00.
  const int step = doc.Multicolor ? 2 : 1;
  const int positions = (a.Right - a.Left + 1) / step;
  const int rows = a.Bottom - a.Top + 1;
  auto isSet = [&](int p, int y) {
    const int x = a.Left + p * step;
    return doc.GetBit(x, y) != 0 || (step == 2 && doc.GetBit(x + 1, y) != 0);
  };
  // Unset positions before the first set one, scanning from one edge; an empty line counts as
  // the full length, so it never limits the minimum.
  auto gapOfLine = [&](int length, auto setAt) {
    int n = 0;
    while (n < length && !setAt(n)) ++n;
    return n;
  };
  int gapLow = 256, gapHigh = 256;  // from the left/top and from the right/bottom edge
  if (horizontal) {
    for (int y = a.Top; y <= a.Bottom; ++y) {
      gapLow = std::min(gapLow, gapOfLine(positions, [&](int n) { return isSet(n, y); }));
      gapHigh = std::min(gapHigh,
                         gapOfLine(positions, [&](int n) { return isSet(positions - 1 - n, y); }));
    }
  } else {
    for (int p = 0; p < positions; ++p) {
      gapLow = std::min(gapLow, gapOfLine(rows, [&](int n) { return isSet(p, a.Top + n); }));
      gapHigh = std::min(gapHigh, gapOfLine(rows, [&](int n) { return isSet(p, a.Bottom - n); }));
    }
  }
  int shift = 0;
  if (where < 0) {
    shift = -gapLow;
  } else if (where > 0) {
    shift = gapHigh;
  } else {
    shift = (gapHigh - gapLow) / 2;
  }
  if (horizontal) {
    ShiftArea(doc, a, shift, 0, false);
  } else {
    ShiftArea(doc, a, 0, shift, false);
  }
}

void TEffects::InvertArea(TCharsetDocument& doc, const TPixelArea& area) {
  const TPixelArea a = ClipToDisplay(area);
  for (int x = a.Left; x <= a.Right; ++x)
    for (int y = a.Top; y <= a.Bottom; ++y) doc.SetBit(x, y, uint8_t(1 - doc.GetBit(x, y)));
}

void TEffects::ClearArea(TCharsetDocument& doc, const TPixelArea& area) {
  const TPixelArea a = ClipToDisplay(area);
  for (int x = a.Left; x <= a.Right; ++x)
    for (int y = a.Top; y <= a.Bottom; ++y) doc.SetBit(x, y, 0);
}

void TEffects::FillArea(TCharsetDocument& doc, const TPixelArea& area, uint8_t colorSlot) {
  const TPixelArea a = ClipToDisplay(area);
  // Hi-res passes only the slot's low bit, so the color RAM is written only in multicolor (when
  // OverrideColor is on and the slot is 3).
  if (doc.Multicolor) {
    for (int x = a.Left; x <= a.Right; x += 2)
      for (int y = a.Top; y <= a.Bottom; ++y) PaintPoint(doc, x, y, colorSlot, ppNormal, true);
  } else {
    const uint8_t bit = colorSlot & 1;
    for (int x = a.Left; x <= a.Right; ++x)
      for (int y = a.Top; y <= a.Bottom; ++y) PaintPoint(doc, x, y, bit, ppNormal, true);
  }
}
